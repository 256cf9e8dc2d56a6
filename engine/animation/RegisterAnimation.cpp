#include "engine/animation/Animation.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"

#include <map>

void RegisterAnimationComponents(ComponentRegistry& registry)
{
    registry.Register<Animator>("Animator");
    registry.Register<BoneFollower>("BoneFollower");
}

void RegisterAnimationAssetTypes(Resources& resources)
{
    // One library per content root, shared by every controller loaded from it, so each clip is
    // read once however many controllers name it.
    auto libraries = std::make_shared<std::map<std::string, std::unique_ptr<AnimationLibrary>>>();
    resources.RegisterAssetType<const AnimatorController>(
        "AnimatorController", [libraries](AssetSource& source) -> std::shared_ptr<const AnimatorController> {
            Resources& owner = source.GetResources();
            auto& library = (*libraries)[owner.ContentRoot()];
            if (!library) library = std::make_unique<AnimationLibrary>(owner.ContentRoot(), owner.GetLog());
            const Json& doc = source.Document();
            // The controller reader reports unknown keys itself.
            if (doc.is_object())
                for (auto it = doc.begin(); it != doc.end(); ++it) source.Known(it.key());
            return library->ControllerFromJson(doc, source.ShownFile());
        });
}
