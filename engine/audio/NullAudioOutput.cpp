#include "engine/audio/AudioOutput.h"

namespace {

// Nothing to hear: the mix is never made, so a run without sound costs nothing for it.
class NullAudioOutput final : public AudioOutput {
public:
    const char* Name() const override { return "none"; }
};

}  // namespace

std::unique_ptr<AudioOutput> CreateNullAudioOutput() { return std::make_unique<NullAudioOutput>(); }
