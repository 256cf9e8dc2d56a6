#pragma once
// The public header of engine/physics: bodies, colliders, joints, the physics world with its ray
// casts and layers, the registration of the components with the scene files, and where Bullet's
// memory comes from.

#include "engine/physics/BulletMemory.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/physics/Rigidbody.h"
