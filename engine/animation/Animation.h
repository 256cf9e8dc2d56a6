#pragma once
// The animation room: Animator and AnimationSystem, controller and clip files, the humanoid's
// bones, the two-bone foot solver, and the registration of the room's components.

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationEventReceiver.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/BoneFollower.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/HumanBodyBones.h"
#include "engine/animation/Pose.h"
#include "engine/animation/TwoBoneIK.h"

class ComponentRegistry;
class Resources;

// Registers Animator (and the room's other components) for scene and prefab files.
void RegisterAnimationComponents(ComponentRegistry& registry);
// Registers the controller files ("asset": "AnimatorController" under content/resources) that an
// Animator's "_controller" field names.
void RegisterAnimationAssetTypes(Resources& resources);
