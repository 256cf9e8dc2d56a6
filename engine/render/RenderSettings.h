#pragma once
// RenderSettings: the look of a scene: ambient light, the sky gradient behind everything and the
// distance fog that fades shapes into it. Put one in a scene; without one the built-in defaults
// (a bright blue day) apply. The first enabled one wins.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Fields;

class RenderSettings : public Component {
public:
    static void Describe(Fields& f);

    const Vector4& AmbientColor() const { return _ambientColor; }
    const Vector4& SkyTop() const { return _skyTop; }
    const Vector4& SkyBottom() const { return _skyBottom; }
    bool Fog() const { return _fog; }
    const Vector4& FogColor() const { return _fogColor; }
    float FogStart() const { return _fogStart; }
    // Never closer than the start, so a bad pair of values gives a hard edge, not a division by 0.
    float FogEnd() const { return _fogEnd > _fogStart + 0.01f ? _fogEnd : _fogStart + 0.01f; }

    void SetAmbientColor(const Vector4& c) { _ambientColor = c; }
    void SetSky(const Vector4& top, const Vector4& bottom)
    {
        _skyTop = top;
        _skyBottom = bottom;
    }
    void SetFog(bool on, const Vector4& color, float start, float end)
    {
        _fog = on;
        _fogColor = color;
        _fogStart = start;
        _fogEnd = end;
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    Vector4 _ambientColor{0.40f, 0.44f, 0.54f, 1.0f};
    Vector4 _skyTop{0.22f, 0.48f, 0.90f, 1.0f};
    Vector4 _skyBottom{0.70f, 0.84f, 0.98f, 1.0f};
    bool _fog = true;
    Vector4 _fogColor{0.78f, 0.88f, 0.97f, 1.0f};
    float _fogStart = 25.0f;
    float _fogEnd = 90.0f;
};
