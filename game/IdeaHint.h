#pragma once
// The hint of a new idea: the first time a level that brings an idea is reached, a drawn hand plays
// the move that idea asks for on that level's own units (carry this hero to the hostage, lift the
// archer onto the plateau, carry a hero away from the bomber), with a line of text, when the step
// the hint belongs to begins. Only a picture: it never blocks play, a press anywhere dismisses it
// (and still lifts what it lands on), and the progress store remembers each idea shown, so it does
// not come back. The level's hints are the catalogue's (LevelData::hints); runs driven by a
// pointer script turn hints off (SetHintsOn).
//
// `hand` is an interface element whose pivot is the fingertip, `pressMark` shows while the finger
// is down, `label` carries the hint's text (put all three under this object).

#include <set>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiLayout.h"

struct LevelHint;
class Character;

class IdeaHint final : public platform::Component {
    SKYHAND_COMPONENT(IdeaHint)

public:
    // How many times the hand plays the move before the hint goes by itself.
    static constexpr int kShowings = 3;
    // The progress store's key for an idea shown.
    static std::string ShownKey(const std::string& idea);

    void Fields(platform::Archive& ar) override {
        ar("hand", hand);
        ar("pressMark", pressMark);
        ar("label", label);
        ar("restOffset", restOffset);
    }
    void Update() override;

    // Process-wide: false in runs whose pointer is a script, which the hints must not disturb.
    static void SetHintsOn(bool on) { hintsOn_ = on; }
    static bool HintsOn() { return hintsOn_; }

    // --- editor fields ---
    platform::Ref<platform::UiElement> hand;
    platform::Ref<platform::UiElement> pressMark;
    platform::Ref<platform::TextLabel> label;
    platform::Vector2 restOffset{160, -260};

private:
    // The next hint of the level to show now, or none.
    const LevelHint* NextHint() const;
    Character* UnitNamed(const std::string& name) const;
    void Show(bool visible, bool pressed);
    void Finish();

    static inline bool hintsOn_ = true;
    const LevelHint* showing_ = nullptr;
    float shownFor_ = 0;
    bool marked_ = false;            // the one showing is kept in the store
    std::set<std::string> done_;     // shown in this level (the store may be read-only in tests)
    std::set<std::string> skipped_;  // its unit was gone before it could be shown
};
