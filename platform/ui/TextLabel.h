/*
 * Holds a label's text and look and passes them through Fields(), leaving placement to UiElement.
 */
#pragma once
// A line (or lines, split at "\n") of interface text.

#include <array>
#include <string>
#include <string_view>

#include "platform/ui/UiLayout.h"

namespace platform {

enum class TextAlignment { Left, Center, Right };

template <>
struct EnumNames<TextAlignment> {
    // Names stand in the order of the enumerators; keep the two lists in step.
    static constexpr std::array<std::string_view, 3> names{"Left", "Center", "Right"};
};

class TextLabel final : public UiElement {
    SKYHAND_COMPONENT(TextLabel)

public:
    std::string text;
    float fontSize = 48;  // reference pixels
    Color color{1, 1, 1, 1};
    TextAlignment alignment = TextAlignment::Center;

    void Fields(Archive& ar) override {
        // UiElement declares rect but no Fields() of its own, so the label lists it here.
        ar("rect", rect);
        ar("text", text);
        ar("fontSize", fontSize);
        ar("color", color);
        ar("alignment", alignment);
    }
};

}  // namespace platform
