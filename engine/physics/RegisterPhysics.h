#pragma once
// Registers the physics components with a component registry, under the names content files use:
// Rigidbody, BoxCollider, SphereCollider, CapsuleCollider, HingeJoint, CharacterJoint.

class ComponentRegistry;

void RegisterPhysicsComponents(ComponentRegistry& registry);
