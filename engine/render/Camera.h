#pragma once
// Camera: a view of the scene from its object, looking along the object's forward axis (+z) with
// +x to the right of the picture and +y up. The main camera (the first enabled one without a
// target texture) draws onto the display and is posed by the virtual cameras when any are live;
// a camera with a target texture draws into that picture every frame instead.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <memory>

class Fields;
class RenderTexture;

class Camera : public Component {
public:
    enum class ClearMode { Sky, Color };

    static void Describe(Fields& f);

    // Vertical field of view in degrees, kept within 1..179: the live virtual camera's when it
    // sets one, else the camera's own.
    float FieldOfView() const;
    float BaseFieldOfView() const;
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    // Set by the virtual cameras; 0 returns to the camera's own field of view.
    void SetFieldOfViewOverride(float degrees) { _fovOverride = degrees; }
    float NearClip() const { return _near > 0.001f ? _near : 0.001f; }
    float FarClip() const { return _far > NearClip() + 0.01f ? _far : NearClip() + 0.01f; }
    void SetClipPlanes(float nearClip, float farClip)
    {
        _near = nearClip;
        _far = farClip;
    }
    ClearMode Clear() const { return _clear; }
    void SetClear(ClearMode mode) { _clear = mode; }
    // With ClearMode::Color: the background (alpha kept, for pictures with a see-through backdrop).
    const Vector4& BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(const Vector4& c) { _backgroundColor = c; }
    // Bit n set: objects on layer n are drawn.
    int CullingMask() const { return _cullingMask; }
    void SetCullingMask(int mask) { _cullingMask = mask; }
    bool SeesLayer(int layer) const { return ((static_cast<unsigned>(_cullingMask) >> layer) & 1u) != 0; }

    const std::shared_ptr<RenderTexture>& TargetTexture() const { return _target; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> target);

    // World to view space (right-handed view space, looking down -z as GL expects).
    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix(float aspect) const;
    // Pixel position (origin bottom-left) of a world point on a screen of the given size; z is the
    // distance in front of the camera (negative: behind it).
    Vector3 WorldToScreenPoint(const Vector3& world, float screenWidth, float screenHeight) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    float _fieldOfView = 60.0f;
    float _fovOverride = 0.0f;
    float _near = 0.3f;
    float _far = 200.0f;
    ClearMode _clear = ClearMode::Sky;
    Vector4 _backgroundColor{0.0f, 0.0f, 0.0f, 0.0f};
    int _cullingMask = -1;
    std::shared_ptr<RenderTexture> _target;
};

// The view matrix of an eye at `position` with `rotation` (forward +z), shared by cameras and the
// shadow-casting light.
Matrix4 ViewMatrixFromPose(const Vector3& position, const Quaternion& rotation);
