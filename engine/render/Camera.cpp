/*
 * Turns a camera's object pose and lens settings into view and projection matrices, and uses both
 * to map world points to pixels. The matrices are worked out afresh on each call, so a moved
 * object or changed setting shows at once. While enabled, the camera is registered with the
 * world's Renderer, if there is one.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Fields.h"

#include <algorithm>

void Camera::Describe(Fields& f)
{
    f.Add("_fieldOfView", &Camera::_fieldOfView);
    f.Add("_near", &Camera::_near);
    f.Add("_far", &Camera::_far);
    f.Add("_clear", &Camera::_clear, {"Sky", "Color"});
    f.Add("_backgroundColor", &Camera::_backgroundColor);
    f.Add("_cullingMask", &Camera::_cullingMask);
}

// An override of 0 or below counts as unset; a set one is clamped like the base angle, so 200
// gives 179.
float Camera::FieldOfView() const { return _fovOverride > 0.0f ? std::clamp(_fovOverride, 1.0f, 179.0f) : BaseFieldOfView(); }

float Camera::BaseFieldOfView() const { return std::clamp(_fieldOfView, 1.0f, 179.0f); }

void Camera::SetTargetTexture(std::shared_ptr<RenderTexture> target) { _target = std::move(target); }

Matrix4 ViewMatrixFromPose(const Vector3& position, const Quaternion& rotation)
{
    // The scene's frame has +z forward and +x right; GL's eye space looks down -z. Mirroring z
    // maps one onto the other, so the picture shows +x on the right.
    Matrix4 world = glm::translate(Matrix4(1.0f), position) * glm::mat4_cast(rotation);
    return glm::scale(Matrix4(1.0f), Vector3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

Matrix4 Camera::ViewMatrix() const
{
    const Transform& t = GetTransform();
    return ViewMatrixFromPose(t.Position(), t.Rotation());
}

Matrix4 Camera::ProjectionMatrix(float aspect) const
{
    // The negated test also catches NaN, which `aspect <= 0` would let through.
    if (!(aspect > 0.0f)) aspect = 1.0f;
    return glm::perspective(FieldOfView() * math::kDeg2Rad, aspect, NearClip(), FarClip());
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world, float screenWidth, float screenHeight) const
{
    Vector4 view = ViewMatrix() * Vector4(world, 1.0f);
    Vector4 clip = ProjectionMatrix(screenHeight > 0 ? screenWidth / screenHeight : 1.0f) * view;
    float depth = -view.z;
    // With a perspective matrix clip.w is the depth, so a point level with the eye would divide by
    // almost zero.
    if (std::abs(clip.w) < 1e-6f) return {0.0f, 0.0f, depth};
    Vector3 ndc = Vector3(clip) / clip.w;
    // Maps -1..1 to pixels: on a screen 800 wide, ndc.x = 0.5 lands at 600.
    return {(ndc.x * 0.5f + 0.5f) * screenWidth, (ndc.y * 0.5f + 0.5f) * screenHeight, depth};
}

void Camera::OnEnable()
{
    if (auto* r = GetWorld().GetSystem<Renderer>()) r->Add(*this);
}

void Camera::OnDisable()
{
    if (auto* r = GetWorld().GetSystem<Renderer>()) r->Remove(*this);
}
