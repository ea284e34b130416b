#pragma once
// A coloured interface rectangle that can be partly filled (a health bar's filled part).

#include <array>
#include <string_view>

#include "platform/ui/UiLayout.h"

namespace platform {

// Which way the filled part grows: from the left edge, or from the bottom edge.
enum class FillMethod { Horizontal, Vertical };

template <>
struct EnumNames<FillMethod> {
    static constexpr std::array<std::string_view, 2> names{"Horizontal", "Vertical"};
};

class Image final : public UiElement {
    SKYHAND_COMPONENT(Image)

public:
    Color color{1, 1, 1, 1};
    FillMethod fillMethod = FillMethod::Horizontal;

    void Fields(Archive& ar) override;

    float FillAmount() const { return fillAmount_; }
    // Kept within 0..1; a value that is not a number reads as empty.
    void SetFillAmount(float amount);

    // The part of Rect() that is drawn at the current fill amount.
    ScreenRect FilledRect() const;

private:
    float fillAmount_ = 1;
};

}  // namespace platform
