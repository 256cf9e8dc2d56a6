/*
 * Holds a label's settings and caches the glyph layout made from them. Setters that affect layout
 * mark it dirty when the value really changes, and LayoutFor rebuilds it on the next request,
 * passing the settings through Settings first. Colours and outline are not part of those settings,
 * so changing them leaves the layout alone.
 */
#include "engine/ui/Text.h"

#include "engine/scene/Fields.h"
#include "engine/ui/Font.h"

#include <cmath>

void Text::Describe(Fields& f)
{
    f.Add("_text", &Text::_text);
    f.Add("_fontStyle", &Text::_fontStyle, {"Normal", "Bold"});
    f.Add("_fontSize", &Text::_fontSize);
    f.Add("_color", &Text::_color);
    // The names run in rows of three, as TextLayout reads the value: 5, MiddleRight, is row 1,
    // column 2.
    f.Add("_alignment", &Text::_alignment,
          {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
           "LowerCenter", "LowerRight"});
    f.Add("_wrap", &Text::_wrap);
    f.Add("_lineSpacing", &Text::_lineSpacing);
    f.Add("_outlineColor", &Text::_outlineColor);
    f.Add("_outlineWidth", &Text::_outlineWidth);
    f.Add("_raycastTarget", &Text::_raycastTarget);
}

void Text::SetText(std::string_view text)
{
    if (text == _text) return;
    _text.assign(text);
    _layoutDirty = true;
}

void Text::SetStyle(FontStyle style)
{
    if (style == _fontStyle) return;
    _fontStyle = style;
    _layoutDirty = true;
}

void Text::SetFontSize(float size)
{
    if (size == _fontSize) return;
    _fontSize = size;
    _layoutDirty = true;
}

void Text::SetAlignment(TextAnchor alignment)
{
    if (alignment == _alignment) return;
    _alignment = alignment;
    _layoutDirty = true;
}

void Text::SetWrap(bool wrap)
{
    if (wrap == _wrap) return;
    _wrap = wrap;
    _layoutDirty = true;
}

void Text::SetLineSpacing(float spacing)
{
    if (spacing == _lineSpacing) return;
    _lineSpacing = spacing;
    _layoutDirty = true;
}

TextSettings Text::Settings(Vector2 box) const
{
    TextSettings s;
    // Sizes from a file may be anything; a label must never lay out with a negative or
    // non-finite size, nor with an alignment outside the nine.
    s.fontSize = std::isfinite(_fontSize) && _fontSize > 0.0f ? _fontSize : 0.0f;
    // Zero and negative spacing pass through; only NaN and infinity become 1.
    s.lineSpacing = std::isfinite(_lineSpacing) ? _lineSpacing : 1.0f;
    int a = static_cast<int>(_alignment);
    s.alignment = a >= 0 && a <= 8 ? _alignment : TextAnchor::UpperLeft;
    s.wrap = _wrap;
    s.box = box;
    return s;
}

// Compares the font by id, not by address, since a new font could reuse the address of a freed
// one. The returned reference points at the cache, so its contents change with the next rebuild.
const TextLayout& Text::LayoutFor(const Font& font, Vector2 size)
{
    if (_layoutDirty || font.Id() != _layoutFont || size != _layoutBox) {
        _layout.Build(font, _text, Settings(size));
        _layoutFont = font.Id();
        _layoutBox = size;
        _layoutDirty = false;
    }
    return _layout;
}
