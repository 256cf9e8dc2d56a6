#pragma once
// MeshRenderer: draws one primitive shape at its object's transform, in one flat material colour
// with an optional emissive glow. Shapes follow the usual unit sizes: a box of 1x1x1, a sphere of
// diameter 1, a capsule and a cylinder 2 high with radius 0.5 (along y), a plane of 10x10 facing
// up (y). A plane is one-sided: from below it is not drawn, and it casts no shadow (the shadow
// map is drawn from the faces turned away from the light). A colour alpha below 1 draws the shape
// see-through; only shapes at least half opaque cast shadows.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Fields;

enum class PrimitiveShape { Box, Sphere, Capsule, Cylinder, Plane };
inline constexpr int kPrimitiveShapeCount = 5;

class MeshRenderer : public Component {
public:
    static void Describe(Fields& f);

    PrimitiveShape Shape() const { return _mesh; }
    void SetShape(PrimitiveShape shape) { _mesh = shape; }
    // Material colour, RGBA in 0..1.
    const Vector4& Color() const { return _color; }
    void SetColor(const Vector4& color) { _color = color; }
    // Light the surface gives off by itself (RGB; alpha unused); black for none.
    const Vector4& Emissive() const { return _emissive; }
    void SetEmissive(const Vector4& emissive) { _emissive = emissive; }
    bool CastsShadows() const { return _castShadows; }
    void SetCastShadows(bool cast) { _castShadows = cast; }

    void OnEnable() override;
    void OnDisable() override;

    // Kept by the Renderer for a quick removal.
    int rendererIndex = -1;

private:
    PrimitiveShape _mesh = PrimitiveShape::Box;
    Vector4 _color{1.0f, 1.0f, 1.0f, 1.0f};
    Vector4 _emissive{0.0f, 0.0f, 0.0f, 1.0f};
    bool _castShadows = true;
};
