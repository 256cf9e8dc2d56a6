#pragma once
// Text: a label on a canvas. UTF-8 text in DejaVu Sans (or its bold face for headings) at a font
// size in canvas units, with colour, one of nine alignments inside its rectangle, wrapping at
// spaces, line spacing and an outline. Characters the font lacks are drawn as a box; malformed
// UTF-8 is drawn as replacement characters. Text that does not fit overflows its rectangle.
//
// Layout is redone only when the text, a setting, the font or the rectangle's size changes;
// setting the same text again costs a comparison.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/TextLayout.h"

#include <memory>
#include <string>
#include <string_view>

class Fields;
class Font;

enum class FontStyle { Normal, Bold };

class Text : public Component {
public:
    static void Describe(Fields& f);

    const std::string& GetText() const { return _text; }
    void SetText(std::string_view text);

    FontStyle Style() const { return _fontStyle; }
    void SetStyle(FontStyle style);
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size);
    Vector4 Color() const { return _color; }
    void SetColor(Vector4 color) { _color = color; }
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment);
    bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap);
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing);
    Vector4 OutlineColor() const { return _outlineColor; }
    void SetOutlineColor(Vector4 color) { _outlineColor = color; }
    // Outline thickness in canvas units; 0 for none. Up to about an eighth of the font size shows.
    float OutlineWidth() const { return _outlineWidth; }
    void SetOutlineWidth(float width) { _outlineWidth = width; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    // The glyphs laid out for `font` in a box of `size` canvas units (cached between calls).
    const TextLayout& LayoutFor(const Font& font, Vector2 size);
    // Settings as the layout sees them, with unusable values from a file made safe.
    TextSettings Settings(Vector2 box) const;

private:
    std::string _text;
    FontStyle _fontStyle = FontStyle::Normal;
    float _fontSize = 48.0f;
    Vector4 _color{0.13f, 0.13f, 0.15f, 1.0f};
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _wrap = true;
    float _lineSpacing = 1.0f;
    Vector4 _outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float _outlineWidth = 0.0f;
    bool _raycastTarget = false;

    TextLayout _layout;
    uint32_t _layoutFont = 0;
    Vector2 _layoutBox{-1.0f};
    bool _layoutDirty = true;
};
