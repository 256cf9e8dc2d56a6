/*
 * Ties the concrete component types to the name strings they are registered under; Joint itself is
 * left out, as its protected constructor keeps it a base only.
 */
#include "engine/physics/RegisterPhysics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"

void RegisterPhysicsComponents(ComponentRegistry& registry)
{
    registry.Register<Rigidbody>("Rigidbody");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<CapsuleCollider>("CapsuleCollider");
    registry.Register<HingeJoint>("HingeJoint");
    registry.Register<CharacterJoint>("CharacterJoint");
}
