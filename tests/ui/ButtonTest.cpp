/*
 * Exercises buttons from binding to click: by direct call, by label or name, by hit test and by
 * pointer. A fresh fixture gives each test a world with one window, and that window's restarts
 * counter is the evidence that a click reached its target. The window's method is registered once
 * for the suite, before a button names it, because creating a button checks the name.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/log/CaptureLogSink.h"
#include "platform/ui/ButtonMethods.h"
#include "platform/ui/ButtonPresses.h"

namespace {

using namespace platform;

class Window final : public Component {
    SKYHAND_COMPONENT(Window)

public:
    int restarts = 0;
    void OnNextButtonClick() { ++restarts; }
};

struct ButtonFixture : ::testing::Test {
    // Member order matters: the log sink is in place before the world is built and, as members die
    // in reverse, is still there when the world goes.
    CaptureLogSink log;
    ScopedLogSink scoped{log};
    World world;
    Scene& scene = world.CreateScene("Main");
    Window& window = scene.CreateObject("ResultWindow").AddComponent<Window>();

    static void SetUpTestSuite() {
        ButtonMethods::Register<Window>("OnNextButtonClick", &Window::OnNextButtonClick);
    }

    // Made the way the scene loader makes it: fields and references first, then OnCreate.
    Button& MakeButton(const std::string& name, const std::string& method, GameObject* parent = nullptr) {
        // OnCreate checks the binding and throws on a bad one, so label and onClick have to be
        // filled in before it runs.
        auto& b = static_cast<Button&>(
            scene.CreateObject(name, parent).AddComponentUncreated(std::make_unique<Button>()));
        b.label = "Next";
        b.onClick = {Ref<Component>(window), method};
        b.OnCreate();
        return b;
    }
    // Parents the button to the window, so the error text shows a path of two names. "(created)"
    // comes back only when nothing was thrown.
    std::string CreationError(const std::string& method) {
        try {
            MakeButton("NextButton", method, &window.gameObject());
        } catch (const ButtonBindingError& e) {
            return e.what();
        }
        return "(created)";
    }
};

TEST_F(ButtonFixture, ClickCallsTheBoundMethodThenListeners) {
    Button& button = MakeButton("NextButton", "OnNextButtonClick");
    std::vector<int> seen;
    // Records the counter as the listener finds it. Had listeners run before the bound method, the
    // two clicks would give 0 and 1 instead of 1 and 2.
    button.AddListener([&] { seen.push_back(window.restarts); });
    button.Click();
    button.Click();
    EXPECT_EQ(window.restarts, 2);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST_F(ButtonFixture, BadBindingsFailAtCreationNamingButtonAndMethod) {
    EXPECT_EQ(CreationError("OnNextButtonClik"),
              "Button 'Main: ResultWindow/NextButton': onClick method 'OnNextButtonClik' is not a method of "
              "Window that buttons can call (it has: OnNextButtonClick)");
    auto& unbound =
        static_cast<Button&>(scene.CreateObject("Orphan").AddComponentUncreated(std::make_unique<Button>()));
    // Half a binding is an error either way round: here a method without a target, below a target
    // without a method.
    unbound.onClick.method = "OnNextButtonClick";
    EXPECT_THROW(unbound.OnCreate(), ButtonBindingError);
    unbound.onClick = {Ref<Component>(window), ""};
    EXPECT_THROW(unbound.OnCreate(), ButtonBindingError);
    // An empty binding is a button that does nothing yet.
    unbound.onClick = {};
    EXPECT_NO_THROW(unbound.OnCreate());
    EXPECT_NO_THROW(unbound.Click());
}

TEST_F(ButtonFixture, BindingChangedAfterCreationFailsAtClick) {
    Button& button = MakeButton("NextButton", "OnNextButtonClick");
    // The name is looked up again on a click, so passing the check at creation does not cover
    // later changes.
    button.onClick.method = "Restart";
    EXPECT_THROW(button.Click(), ButtonBindingError);
    EXPECT_EQ(window.restarts, 0);
}

TEST_F(ButtonFixture, DestroyedTargetIsSkippedWithAWarning) {
    Button& button = MakeButton("NextButton", "OnNextButtonClick");
    world.Destroy(window);
    // Carries out the pending destruction, so the button's reference is empty at the click. The
    // fixture's window must not be used from here on.
    world.FlushDestroys();
    EXPECT_NO_THROW(button.Click());
    EXPECT_TRUE(
        log.Contains("Button 'Main: NextButton': the target of onClick method 'OnNextButtonClick' is gone"));
}

TEST_F(ButtonFixture, PressByLabelOrNameSkipsHiddenAndNonInteractableButtons) {
    // All three buttons carry the label "Next" from MakeButton and differ only in object name. The
    // two unusable ones come first, so a search that stopped at its first match would fail.
    Button& hidden = MakeButton("Hidden", "OnNextButtonClick");
    hidden.gameObject().SetActive(false);
    Button& locked = MakeButton("Locked", "OnNextButtonClick");
    locked.interactable = false;
    Button& shown = MakeButton("NextButton", "OnNextButtonClick");

    EXPECT_EQ(FindPressableButton(world, "Next"), &shown);
    EXPECT_EQ(FindPressableButton(world, "NextButton"), &shown);
    EXPECT_EQ(FindPressableButton(world, "Locked"), nullptr);
    EXPECT_EQ(FindPressableButton(world, "Hidden"), nullptr);
    EXPECT_TRUE(PressButton(world, "Next"));
    EXPECT_FALSE(PressButton(world, "Restart"));
    EXPECT_EQ(window.restarts, 1);
}

TEST_F(ButtonFixture, HitTestPicksTheTopmostPressableButton) {
    Button& below = MakeButton("Below", "OnNextButtonClick");  // centred 200 x 80 at (540, 960)
    Button& above = MakeButton("Above", "OnNextButtonClick");
    EXPECT_EQ(ButtonAt(world, {540, 960}), &above);  // later in query order draws on top
    // The rectangle runs from 440 to 640 across and from 920 to 1000 up, so this is its exact
    // corner and 439 is just outside.
    EXPECT_EQ(ButtonAt(world, {440, 920}), &above);  // edges count
    EXPECT_EQ(ButtonAt(world, {439, 920}), nullptr);

    GameObject& overlay = scene.CreateObject("Overlay");
    overlay.AddComponent<Canvas>().sortingOrder = -1;
    // Created last, so it would win by query order alone; only the sorting order of its canvas
    // puts it behind.
    auto& b = static_cast<Button&>(
        scene.CreateObject("Behind", &overlay).AddComponentUncreated(std::make_unique<Button>()));
    EXPECT_EQ(ButtonAt(world, {540, 960}), &above);  // a lower canvas stays behind
    // A button that cannot be pressed does not block the point: the hit passes through to the one
    // beneath.
    above.interactable = false;
    EXPECT_EQ(ButtonAt(world, {540, 960}), &below);
    (void)b;
}

TEST_F(ButtonFixture, PointerClicksOnReleaseOverTheButtonThePressStartedOn) {
    MakeButton("NextButton", "OnNextButtonClick");
    UiPointer& pointer = world.Service<UiPointer>();
    const Vector2 on{540, 960}, off{100, 100};

    pointer.Update(true, false, on);
    EXPECT_NE(pointer.PressedButton(), nullptr);
    pointer.Update(true, false, on);
    EXPECT_EQ(window.restarts, 0);  // held: nothing yet
    pointer.Update(false, true, on);
    EXPECT_EQ(window.restarts, 1);

    pointer.Update(true, false, on);  // dragged off before release: no click
    pointer.Update(false, true, off);
    pointer.Update(true, false, off);  // started elsewhere, released over it: no click
    EXPECT_EQ(pointer.PressedButton(), nullptr);
    // The press began over empty space and recorded no button, so this release has nothing to
    // match.
    pointer.Update(false, true, on);
    EXPECT_EQ(window.restarts, 1);
}

}  // namespace
