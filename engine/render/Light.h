#pragma once
// Light: the scene's directional light (the sun). It shines along its object's forward axis (+z)
// and casts shadows from the shapes that cast them, over the first `_shadowDistance` units in
// front of the camera. The first enabled Light is the one used.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Fields;

class Light : public Component {
public:
    static void Describe(Fields& f);

    const Vector4& Color() const { return _color; }
    void SetColor(const Vector4& c) { _color = c; }
    float Intensity() const { return _intensity; }
    void SetIntensity(float i) { _intensity = i < 0.0f ? 0.0f : i; }
    bool Shadows() const { return _shadows; }
    void SetShadows(bool on) { _shadows = on; }
    // 0: shadows invisible, 1: shadowed surfaces get no direct light at all.
    float ShadowStrength() const { return math::Clamp01(_shadowStrength); }
    void SetShadowStrength(float s) { _shadowStrength = s; }
    float ShadowDistance() const { return _shadowDistance < 1.0f ? 1.0f : _shadowDistance; }
    void SetShadowDistance(float d) { _shadowDistance = d; }
    // Shadow map size in texels per side, a power of two in 256..4096.
    int ShadowResolution() const;
    void SetShadowResolution(int texels) { _shadowResolution = texels; }
    // The direction the light travels (unit vector).
    Vector3 Direction() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    Vector4 _color{1.0f, 0.96f, 0.88f, 1.0f};
    float _intensity = 1.0f;
    bool _shadows = true;
    float _shadowStrength = 0.75f;
    float _shadowDistance = 25.0f;
    int _shadowResolution = 1024;
};
