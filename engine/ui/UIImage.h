#pragma once
// UIImage: a rectangle of colour on a canvas, registered for content files as "Image". It shows a
// sprite (a PNG picture or a render target) tinted by its colour, or the plain colour when it has
// no sprite; either can be cut to a generated shape, a rounded rectangle or a circle, with smooth
// edges at any size. A shape can be drawn as an outline only (a ring, for a circle) and can be cut
// to a pie that fills clockwise from the top, for count-downs and gauges. A sliced image keeps its sprite's borders (in picture pixels, one canvas unit
// each) unstretched, for frames and buttons. With preserve-aspect the sprite fits inside the
// rectangle without being distorted.
//
// The type is UIImage in code because engine/render's Image is the pixel buffer.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/Asset.h"
#include "engine/ui/Sprite.h"

#include <memory>

class Fields;

enum class ImageShape { Rectangle, RoundedRect, Circle };
enum class ImageType { Simple, Sliced };

class UIImage : public Component {
public:
    static void Describe(Fields& f);

    Vector4 Color() const { return _color; }
    void SetColor(Vector4 color) { _color = color; }

    // The sprite shown; nullptr: the plain colour.
    const std::shared_ptr<const Sprite>& GetSprite() const { return _sprite.Shared(); }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { _sprite = Asset<Sprite>(std::string(), std::move(sprite)); }
    void SetSprite(const Asset<Sprite>& sprite) { _sprite = sprite; }

    ImageShape Shape() const { return _shape; }
    void SetShape(ImageShape shape) { _shape = shape; }
    // Corner radius of a rounded rectangle, in canvas units (clamped to half the shorter side).
    float CornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float radius) { _cornerRadius = radius; }

    // Outline width of a shape, in canvas units; 0 draws it solid.
    float RingWidth() const { return _ringWidth; }
    void SetRingWidth(float width) { _ringWidth = width; }
    // How much of a shape shows, from 0 to 1, clockwise from the top (1: all of it).
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount) { _fillAmount = math::Clamp01(amount); }

    ImageType Type() const { return _imageType; }
    void SetType(ImageType type) { _imageType = type; }
    // Left, bottom, right, top, in the sprite's pixels.
    Vector4 SliceBorder() const { return _sliceBorder; }
    void SetSliceBorder(Vector4 border) { _sliceBorder = border; }
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve) { _preserveAspect = preserve; }

    // Whether the image takes pointer hits (and so stops them reaching elements below it).
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    // Set by a Button that targets this image: a tint on top of the colour and whether to draw it
    // in grey (a button that cannot be clicked).
    void SetStateTint(Vector4 tint, bool grey)
    {
        _stateTint = tint;
        _grey = grey;
    }
    // The colour it is drawn with: its colour times the button's tint.
    Vector4 DrawColor() const { return _color * _stateTint; }
    bool DrawnGrey() const { return _grey; }

private:
    Vector4 _color{1.0f};
    Asset<Sprite> _sprite;
    ImageShape _shape = ImageShape::Rectangle;
    float _cornerRadius = 32.0f;
    float _ringWidth = 0.0f;
    float _fillAmount = 1.0f;
    ImageType _imageType = ImageType::Simple;
    Vector4 _sliceBorder{0.0f};
    bool _preserveAspect = false;
    bool _raycastTarget = true;

    Vector4 _stateTint{1.0f};
    bool _grey = false;
};
