/*
 * Forwards position and rotation straight to the component's transform; nothing is cached, so a
 * read reflects changes made elsewhere.
 */
#include "game/core/BaseObjectView.h"

#include "engine/core/Transform.h"

Vector3 BaseObjectView::Position() const { return GetTransform().Position(); }
void BaseObjectView::SetPosition(const Vector3& position) { GetTransform().SetPosition(position); }
Quaternion BaseObjectView::Rotation() const { return GetTransform().Rotation(); }
void BaseObjectView::SetRotation(const Quaternion& rotation) { GetTransform().SetRotation(rotation); }
