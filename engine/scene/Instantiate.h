#pragma once
// Instantiate: a deep copy of a template object tree, optionally under a parent. References
// between objects of the tree point into the copy; references to anything outside stay as they
// are. The copy's components Awake once the whole copy exists, with every field set.
//
// The World needs a SceneManager (it provides the component registry and Resources). Position
// and rotation are world values; the overloads without them keep the template root's local pose.
// Without a parent the copy goes into the World's active scene.

#include "engine/core/Math.h"
#include "engine/scene/Asset.h"

class GameObject;
class Prefab;
class World;

// A copy of a live object tree; components are copied through their registered fields (a
// component of an unregistered type is left out, with a warning).
GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        GameObject* parent = nullptr);
GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);

// A new instance of a prefab. Never fails: problems in the prefab are logged and skipped.
GameObject& Instantiate(World& world, const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        GameObject* parent = nullptr);
GameObject& Instantiate(World& world, const Prefab& prefab, GameObject* parent = nullptr);

// As above; nullptr (with a warning) when the asset did not load.
GameObject* Instantiate(World& world, const Asset<Prefab>& prefab, const Vector3& position,
                        const Quaternion& rotation, GameObject* parent = nullptr);
GameObject* Instantiate(World& world, const Asset<Prefab>& prefab, GameObject* parent = nullptr);
