#pragma once
// AnimatorIKView: plants the player's feet on uneven ground. It sits on the object with the
// Animator and works in the IK pass: each foot's goal weights come from the float parameters
// "IKLeftFootWeight" and "IKRightFootWeight" (driven by the clips' curves, high while a foot
// stands), and for each foot a ray is cast from 1 unit above the animated foot straight down,
// `_distanceToGround` + 1.5 units long, against `_layerMask`. Where it hits, the foot's goal goes
// to the hit point raised by `_distanceToGround` and is tilted onto the ground's normal; a foot
// whose ray finds nothing keeps the animated pose. Main thread only; allocates nothing.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/core/BaseObjectView.h"

class Animator;
class Fields;
class PhysicsWorld;
enum class AvatarIKGoal;

class AnimatorIKView : public BaseObjectView {
public:
    static void Describe(Fields& f);

    // The last foot ray (origin and direction) and its result.
    struct Ray {
        Vector3 origin{0.0f};
        Vector3 direction{0.0f, -1.0f, 0.0f};
    };
    const Ray& LastRay() const { return _ray; }
    void SetLayerMask(int mask) { _layerMask = mask; }
    void SetDistanceToGround(float distance);
    const RaycastHit& LastHit() const { return _hit; }

    void Awake() override;
    void Start() override;
    void OnAnimatorIK(int layer) override;

private:
    void PlaceFoot(Animator& animator, AvatarIKGoal goal);

    int _layerMask = physics::kDefaultRaycastLayers;
    float _distanceToGround = 0.0f;
    Ref<Animator> _animator;
    PhysicsWorld* _physics = nullptr;  // the world's, found at Start
    Ray _ray;
    RaycastHit _hit;
    float _rayOffset = 1.5f;
};
