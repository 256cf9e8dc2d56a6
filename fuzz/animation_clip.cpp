// The animation clip reader on hostile files: loaded through the library as a character's clip
// is, then sampled across and beyond its length. A clip the reader keeps must sample to finite
// rotations, as every animator assumes.

#include "fuzz/FuzzSupport.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationLibrary.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

bool Finite(const Quaternion& q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::filesystem::path content = fuzz::Scratch().Path() / "content";
    fuzz::WriteFile(content / "animations/Fuzz.clip.json", fuzz::Bytes(data, size));

    AnimationLibrary library(content.string(), fuzz::QuietLog());
    std::shared_ptr<const AnimationClip> clip = library.LoadClip("Fuzz");
    if (!clip) return 0;
    if (!(clip->length > 0.0f)) fuzz::Broken("a clip without a positive length");
    Pose pose;
    for (float t : {-1.0f, 0.0f, 0.013f, 0.5f * clip->length, clip->length, 3.7f * clip->length, 1e9f}) {
        SampleClip(*clip, t, pose);
        for (const Quaternion& q : pose.rotations)
            if (!Finite(q)) fuzz::Broken("a sampled rotation is not finite");
        for (const FloatCurve& curve : clip->curves) SampleCurve(*clip, curve, t);
    }
    return 0;
}
