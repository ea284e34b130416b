/*
 * Loads and saves an image's fields and cuts its rectangle down to the filled part.
 */
#include "platform/ui/Image.h"

#include <cmath>

namespace platform {

void Image::Fields(Archive& ar) {
    ar("rect", rect);
    ar("color", color);
    ar("fillMethod", fillMethod);
    ar("fillAmount", fillAmount_);
    // Loading writes the field directly, so the setter runs again to restore the 0..1 range.
    if (ar.IsLoading())
        SetFillAmount(fillAmount_);
}

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::isnan(amount) ? 0.0f : math::Clamp01(amount);
}

ScreenRect Image::FilledRect() const {
    // min stays put: 200 pixels wide at 0.25 becomes 50, from the same left edge.
    ScreenRect r = Rect();
    if (fillMethod == FillMethod::Horizontal)
        r.size.x *= fillAmount_;
    else
        r.size.y *= fillAmount_;
    return r;
}

}  // namespace platform
