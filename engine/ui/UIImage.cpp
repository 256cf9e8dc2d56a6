/*
 * Registers the image's fields by name. They are bound to the members directly, bypassing
 * SetFillAmount's clamp, so UIBatch::AddImage has to handle fill amounts outside 0 to 1 itself.
 */
#include "engine/ui/UIImage.h"

#include "engine/scene/Fields.h"

void UIImage::Describe(Fields& f)
{
    f.Add("_color", &UIImage::_color);
    f.Add("_sprite", &UIImage::_sprite);
    f.Add("_shape", &UIImage::_shape, {"Rectangle", "RoundedRect", "Circle"});
    f.Add("_cornerRadius", &UIImage::_cornerRadius);
    f.Add("_ringWidth", &UIImage::_ringWidth);
    f.Add("_fillAmount", &UIImage::_fillAmount);
    f.Add("_imageType", &UIImage::_imageType, {"Simple", "Sliced"});
    f.Add("_sliceBorder", &UIImage::_sliceBorder);
    f.Add("_preserveAspect", &UIImage::_preserveAspect);
    f.Add("_raycastTarget", &UIImage::_raycastTarget);
}
