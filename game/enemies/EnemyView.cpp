/*
 * Connects an enemy's scene object to the controller that drives it. Waking puts the body into its
 * living setup, and the first frame registers it, which needs a controller in the same world.
 * Trigger hits are only reported to the event hub; the controller then calls back to loosen the
 * bones and throw them. State, animator and finish point are held here for the controller and its
 * models to use.
 */
#include "game/enemies/EnemyView.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Fields.h"
#include "game/core/GameEvents.h"
#include "game/core/MainController.h"
#include "game/core/TagManager.h"
#include "game/enemies/EnemyController.h"

void EnemyView::Describe(Fields& f)
{
    // The labels follow the enum's numeric order, so "Dead" sits at index 3 like
    // EnemyStates::Dead; a new state needs its label at the matching place.
    f.Add("_state", &EnemyView::_state, {"Idle", "Downed", "Allert", "Dead", "Moving", "Finishing"});
    f.Add("_animator", &EnemyView::_animator);
    f.Add("_finishPoint", &EnemyView::_finishPoint);
    f.Add("_movementSpeed", &EnemyView::_movementSpeed);
    f.Add("_rigidbody", &EnemyView::_rigidbody);
}

GameObject* EnemyView::FinishPoint() const { return _finishPoint.Get(); }
Animator* EnemyView::GetAnimator() const { return _animator.Get(); }
Rigidbody* EnemyView::GetRigidbody() const { return _rigidbody.Get(); }

void EnemyView::ForgetController(const EnemyController* controller)
{
    // A body may already have switched to a controller of another world, and that one must survive
    // the end of the old one.
    if (_controller == controller) _controller = nullptr;
}

void EnemyView::Awake()
{
    // A body assigned in the scene wins; the search on this object only fills an empty field.
    if (!_rigidbody) _rigidbody = GetGameObject().GetComponent<Rigidbody>();
    RagdollState(false);
}

void EnemyView::Start() { FindMyController(); }

void EnemyView::FindMyController()
{
    // The class-wide controller is kept for the run; one from another world (a test that built
    // its own) is looked up again.
    if (_controller && &_controller->Main().GetWorld() != &GetWorld()) _controller = nullptr;
    if (!_controller) {
        if (auto* main = GetWorld().FindObjectOfType<MainController>(true))
            _controller = main->GetController<EnemyController>();
    }
    if (!_controller) {
        // Scenes are also loaded without the game around them (tools, tests of other rooms).
        GetLog().Info("EnemyView: no enemy controller is running; {} stays unregistered", GetGameObject().Name());
        return;
    }
    if (!_finishPoint)
        GetLog().Warning("EnemyView: {} has no finish point; it will run on the spot", GetGameObject().Name());
    // Reached even without a finish point: the body is still listed and can be hit.
    _controller->AddEnemyToList(*this);
}

void EnemyView::RagdollState(bool state)
{
    GameObject& self = GetGameObject();
    _ragBones.clear();
    self.GetComponentsInChildren(_ragBones);
    // Kinematic is the reverse of ragdoll: loose bones follow physics, while a living body is
    // moved by its position.
    for (Rigidbody* body : _ragBones) body->SetKinematic(!state);

    _colliders.clear();
    self.GetComponentsInChildren(_colliders);
    for (Collider* collider : _colliders) collider->SetEnabled(state);

    // Last, so it wins over the loop above: the living body is its capsule.
    if (auto* capsule = self.GetComponent<CapsuleCollider>()) capsule->SetEnabled(!state);

    _ragBones.clear();
    _colliders.clear();
}

void EnemyView::ThrowBones(const Vector3& velocityChange)
{
    // Call this only after RagdollState(true); on a living body the bones are kinematic and the
    // loop adds nothing.
    _ragBones.clear();
    GetGameObject().GetComponentsInChildren(_ragBones);
    // VelocityChange ignores mass, so light and heavy bones gain the same speed and the ragdoll is
    // not pulled apart.
    for (Rigidbody* body : _ragBones)
        if (!body->IsKinematic()) body->AddForce(velocityChange, ForceMode::VelocityChange);
    _ragBones.clear();
}

void EnemyView::OnDestroy()
{
    if (_controller) _controller->RemoveEnemyFromList(*this);
}

void EnemyView::OnTriggerEnter(Collider& other)
{
    // The tag is read from the object that entered, while the damage goes to this body; the
    // controller ignores it if this body is not listed.
    if (!other.GetGameObject().CompareTag(TagManager::Enemy)) return;
    if (GameEvents* events = GameEvents::Current) events->EnemyGetDamage(*this);
}
