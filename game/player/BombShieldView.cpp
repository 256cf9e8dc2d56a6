/*
 * Knocks tagged enemies upwards when they enter the trigger, remembering the last body pushed for
 * LastPushed.
 */
#include "game/player/BombShieldView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Fields.h"
#include "game/core/TagManager.h"

void BombShieldView::Describe(Fields& f) { f.Add("_force", &BombShieldView::_force); }

Rigidbody* BombShieldView::LastPushed() const { return _tempRig.Get(); }

void BombShieldView::OnTriggerEnter(Collider& other)
{
    GameObject& object = other.GetGameObject();
    if (!object.CompareTag(TagManager::Enemy)) return;
    Rigidbody* body = object.GetComponent<Rigidbody>();
    if (!body) return;
    _tempRig = body;
    // Stopping the body first makes the launch independent of its incoming speed; otherwise a
    // falling enemy would use up part of the push.
    body->SetVelocity(Vector3(0.0f));
    body->AddForce(Vector3(0.0f, _force, 0.0f), ForceMode::Force);
    GetLog().Info("Hit " + object.Name());
}
