// The battle's feedback drawn over real levels in a hidden window, checked by regions of pixels:
// the carried hero's shadow and the aim ring over a unit in the colour of what a release would
// do, a hit's flash and its pooled damage number, an explosion's ring, the hostage's sign, and
// the level label's contrast against every shipped ground.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "DesktopGame.h"
#include "app/GameSession.h"
#include "behaviours/KamikadzeAttackState.h"
#include "effects/BattleFeedback.h"
#include "game/GameRoot.h"
#include "levels/PlayerData.h"
#include "platform/backends/desktop/DesktopError.h"
#include "platform/backends/desktop/DesktopRunner.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/render/EffectLayer.h"
#include "platform/render/MeshRenderer.h"
#include "units/GOD.h"

namespace {

using namespace platform;

struct Rgb {
    int r, g, b;
};

int Brightness(const Rgb& c) {
    return c.r + c.g + c.b;
}

// The pointer as the test moves it.
struct TestPointer final : IPointerProvider {
    PointerState next;
    PointerState ReadFrame(const FrameClock&, const PointerState& previous) override {
        PointerState s = next;
        s.pressed = s.held && !previous.held;
        s.released = !s.held && previous.held;
        return s;
    }
};

class Feedback : public ::testing::Test {
protected:
    void Open(int level) {
        if (const std::optional<std::string> why = game_.Open("feedback-" + std::to_string(level), level))
            GTEST_SKIP() << *why;
        auto pointer = std::make_unique<TestPointer>();
        pointer_ = pointer.get();
        world().Service<PointerInput>().SetProvider(std::move(pointer));
        feedback_ = std::make_unique<effects::BattleFeedback>(world());
        game_.session->Start();
        Frames(20);
    }
    void TearDown() override {
        feedback_.reset();
        game_.Close();
    }

    World& world() { return game_.world(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world().Step();
            game_.desktop.Render(world());
        }
        image_ = game_.desktop.CaptureFrame();
        if (const char* dir = std::getenv("SKYHAND_TEST_PICTURES"))
            game_.desktop.SaveScreenshot(
                std::filesystem::path(dir) /
                (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                 std::to_string(++pictures_) + ".png"));
    }
    Rgb At(Vector2 p) const {
        const int x = std::clamp(static_cast<int>(p.x), 0, image_.width - 1);
        const int row = std::clamp(image_.height - 1 - static_cast<int>(p.y), 0, image_.height - 1);
        const std::uint8_t* px = &image_.pixels[(static_cast<std::size_t>(row) * image_.width + x) * 4];
        return {px[0], px[1], px[2]};
    }
    Vector2 OnScreen(const Vector3& p) const { return Camera::MainWorldToScreen(p).value_or(Vector2(-1000)); }
    template <class Test>
    int CountAround(Vector2 centre, int half, Test test) const {
        int found = 0;
        for (int dy = -half; dy <= half; ++dy)
            for (int dx = -half; dx <= half; ++dx)
                found += test(At(centre + Vector2(dx, dy)));
        return found;
    }
    // The mean of r + g + b over a square round a screen point.
    int MeanBrightness(Vector2 centre, int half) const {
        int sum = 0, n = 0;
        for (int dy = -half; dy <= half; ++dy)
            for (int dx = -half; dx <= half; ++dx, ++n)
                sum += Brightness(At(centre + Vector2(dx, dy)));
        return sum / n;
    }
    Character* First(bool enemy) {
        for (Character* unit : world().FindObjectsOfType<Character>())
            if (unit->IsEnemy() == enemy && unit->CurrentState() != UnitState::Hostage)
                return unit;
        return nullptr;
    }

    desktop_game_test::DesktopGame game_;
    desktop::RgbaImage image_;
    TestPointer* pointer_ = nullptr;
    int pictures_ = 0;
    std::unique_ptr<effects::BattleFeedback> feedback_;
};

bool Greenish(const Rgb& c) {
    return c.g > 150 && c.g > c.r + 60 && c.g > c.b + 60;
}
bool Reddish(const Rgb& c) {
    return c.r > 170 && c.r > c.g + 80 && c.r > c.b + 80;
}
bool Orange(const Rgb& c) {
    return c.r > 200 && c.g > 80 && c.g < c.r - 40 && c.b < c.g - 30;
}

TEST_F(Feedback, ACarriedHeroHasAShadowUnderItAndTheAimRingShowsOverUnitsWhetherADropLands) {
    Open(2);
    Character* hero = First(false);
    Character* enemy = First(true);
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(enemy, nullptr);
    const GOD* hand = world().FindFirstObjectOfType<GOD>();
    ASSERT_NE(hand, nullptr);
    const float lift = hand->distanceFromPointerToTargetInPercent * static_cast<float>(Screen::height());

    // Press on the hero and carry it so that the carry point lies at the enemy's feet.
    pointer_->next = {true, false, false, OnScreen(hero->Position() + Vector3(0, 1, 0))};
    Frames(2);
    ASSERT_EQ(hand->target.Get(), hero) << "the press did not lift the hero";
    const Vector2 enemyFeet = OnScreen(enemy->Position());
    pointer_->next.position = enemyFeet - Vector2(0, lift);
    Frames(3);
    const Vector3 ground = hand->aim->position();
    // The far side of the ring lies behind the enemy's body, and shows over it all the same.
    const Vector2 ringBehind = OnScreen(ground + Vector3(0, 0, -0.8f));
    EXPECT_GT(CountAround(ringBehind, 3, Greenish), 4) << "the aim ring over the enemy";

    // The shadow: where the hero hangs over open ground, the ground under it is darker.
    const Vector2 open = OnScreen(enemy->Position() + Vector3(0, 0, 5));
    pointer_->next.position = open - Vector2(0, lift);
    Frames(3);
    const Vector2 underHero = OnScreen(hand->aim->position() + Vector3(0.45f, 0, 0));
    const Rgb shaded = At(underHero);
    pointer_->next.position = open - Vector2(0, lift) + Vector2(-200, 0);
    Frames(3);
    const Rgb bare = At(underHero);
    EXPECT_LT(Brightness(shaded), Brightness(bare) * 0.8) << "no shadow under the carried hero";

    // Over the sky a release would keep carrying: the ring turns red where it was left.
    pointer_->next.position = Vector2(4, static_cast<float>(Screen::height()) - 4 - lift);
    Frames(3);
    const Vector3 kept = hand->aim->position();
    EXPECT_GT(CountAround(OnScreen(kept + Vector3(0, 0, 0.8f)), 3, Reddish) +
                  CountAround(OnScreen(kept + Vector3(0.8f, 0, 0)), 3, Reddish),
              4)
        << "the ring should say that a release here does not drop";
}

TEST_F(Feedback, AHitFlashesTheBodyAndShowsAPooledDamageNumber) {
    Open(2);
    Character* hero = First(false);
    Character* enemy = First(true);
    ASSERT_NE(enemy, nullptr);
    const Vector2 body = OnScreen(enemy->Position() + Vector3(0, 1, 0));
    const int before = MeanBrightness(body, 5);
    enemy->Hit(17, hero);
    Frames(1);
    const int flashed = MeanBrightness(body, 5);
    EXPECT_GT(flashed, before + 150) << "no white flash";

    // The number rises over the unit in its light yellow.
    Frames(8);
    const auto numberColour = [](const Rgb& c) { return c.r > 220 && c.g > 210 && c.b > 130 && c.b < 230; };
    const Vector2 above = OnScreen(enemy->Position() + Vector3(0, 2.6f, 0));
    EXPECT_GT(CountAround(above, 30, numberColour), 20) << "no damage number over the unit";
    ASSERT_NE(feedback_->numbers(), nullptr);
    EXPECT_GE(feedback_->numbers()->Capacity(), 1);

    // Gone after its time (numbers are reused from their pool: see the presentation tests).
    Frames(60);
    EXPECT_EQ(CountAround(above, 30, numberColour), 0);
}

TEST_F(Feedback, AnExplosionFlashesAndSpreadsARingAndShakesTheCamera) {
    Open(3);  // the bomber's level
    Character* bomber = nullptr;
    for (Character* unit : world().FindObjectsOfType<Character>())
        if (unit->gameObject().name == "Bomber 1")
            bomber = unit;
    ASSERT_NE(bomber, nullptr);
    const Vector3 centre = bomber->Position();
    auto* explosion = dynamic_cast<KamikadzeAttackState*>(bomber->attackState.Get());
    ASSERT_NE(explosion, nullptr);
    ASSERT_TRUE(explosion->AttackTarget());
    Frames(1);
    EXPECT_GT(glm::length(world().Service<EffectLayer>().cameraShake), 0.05f) << "no shake";
    Frames(11);
    int orange = 0;
    const float radius = 0.4f + 2.6f * (1 - std::pow(1 - 12 / 60.0f / 0.45f, 3.0f));
    for (int i = 0; i < 16; ++i) {
        const float a = static_cast<float>(i) * 0.3927f;
        orange +=
            CountAround(OnScreen(centre + Vector3(std::cos(a), 0, std::sin(a)) * radius * 0.9f), 2, Orange);
    }
    EXPECT_GT(orange, 12) << "no ring of radius " << radius;
    Frames(30);
    EXPECT_FLOAT_EQ(glm::length(world().Service<EffectLayer>().cameraShake), 0) << "the shake is short";
}

TEST_F(Feedback, AWaitingHostageIsMarkedWithASign) {
    Open(6);  // the hostage's level
    Character* hostage = nullptr;
    for (Character* unit : world().FindObjectsOfType<Character>())
        if (unit->CurrentState() == UnitState::Hostage)
            hostage = unit;
    ASSERT_NE(hostage, nullptr);
    Frames(1);
    const auto yellow = [](const Rgb& c) { return c.r > 220 && c.g > 170 && c.b < 90; };
    Vector2 sign = OnScreen(hostage->Position() + Vector3(0, 2.3f, 0));
    sign.x = std::clamp(sign.x, 40.0f, static_cast<float>(Screen::width()) - 40);
    EXPECT_GT(CountAround(sign + Vector2(0, 40), 40, yellow), 80) << "no sign over the hostage";
}

// The relative luminance and contrast ratio of sRGB colours, as accessibility guidelines define them.
double Luminance(const Rgb& c) {
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}
double Contrast(const Rgb& a, const Rgb& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every ground colour the locations ship: the materials of their "Ground" objects.
std::vector<std::pair<std::string, Color>> ShippedGrounds() {
    std::vector<std::pair<std::string, Color>> grounds;
    std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& object) {
        if (object.value("layer", std::string()) == "Ground") {
            for (const auto& component : object.value("components", nlohmann::json::array())) {
                if (component.value("type", std::string()) != "MeshRenderer")
                    continue;
                std::string path = component.value("material", std::string());
                path.replace(0, std::string("Assets/").size(), "assets/");
                std::ifstream file(path);
                const auto material = nlohmann::json::parse(file);
                const auto& c = material["colors"]["_BaseColor"];
                grounds.emplace_back(path, Color{c[0], c[1], c[2], 1});
            }
        }
        for (const auto& child : object.value("children", nlohmann::json::array()))
            visit(child);
    };
    for (const auto& entry : std::filesystem::directory_iterator("assets/Scenes")) {
        // The location scenes only, not their baked navigation meshes beside them.
        if (entry.path().filename().string().rfind("Location_", 0) != 0 ||
            entry.path().extension() != ".skene")
            continue;
        std::ifstream file(entry.path());
        const nlohmann::json scene = nlohmann::json::parse(file);
        for (const auto& object : scene["objects"])
            visit(object);
    }
    return grounds;
}

TEST_F(Feedback, TheLevelLabelReachesFourAndAHalfToOneOnEveryShippedGround) {
    Open(2);
    GameRoot* root = world().FindFirstObjectOfType<GameRoot>();
    ASSERT_NE(root, nullptr);
    TextLabel* label = root->levelLabel.Get();
    ASSERT_NE(label, nullptr);
    const auto grounds = ShippedGrounds();
    ASSERT_GE(grounds.size(), 2u);
    const Rgb text{static_cast<int>(label->color.r * 255), static_cast<int>(label->color.g * 255),
                   static_cast<int>(label->color.b * 255)};
    for (const auto& [path, colour] : grounds) {
        // The whole view filled with that ground, lit as the scene lights it.
        game_.desktop.lighting();
        Camera* camera = Camera::main();
        ASSERT_NE(camera, nullptr);
        GameObject& backdrop = world().ActiveScene()->CreateObject("Backdrop");
        backdrop.transform().SetPosition(camera->transform().position() +
                                         camera->transform().forward() * 2.0f);
        backdrop.transform().SetRotation(camera->transform().rotation());
        backdrop.transform().SetLocalScale({40, 40, 0.1f});
        auto& renderer = backdrop.AddComponent<MeshRenderer>();
        renderer.mesh = PrimitiveMesh::Box;
        auto material = std::make_shared<Material>("Backdrop", "Unlit");
        material->SetColor("_BaseColor", colour);
        renderer.SetMaterial(material);
        Frames(1);
        // Every stroke of the text must stand out against what lies just outside it: going out
        // from each pixel of the text's own colour, past the strokes' soft edge, the pixel that
        // differs most from the text (the outline, when there is one; else the ground) must reach
        // 4.5:1.
        const ScreenRect r = label->Rect();
        const float pixels = label->fontSize * label->Frame().scale;
        const int reach = std::max(3, static_cast<int>(std::lround(pixels * 0.12f)));
        int checked = 0, poor = 0;
        for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max().y); ++y) {
            for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max().x); ++x) {
                if (Contrast(At({static_cast<float>(x), static_cast<float>(y)}), text) > 1.1)
                    continue;  // not a text pixel
                for (const Vector2 d : {Vector2(1, 0), Vector2(-1, 0), Vector2(0, 1), Vector2(0, -1)}) {
                    // Only at the strokes' edges: the next pixel out is no longer text.
                    if (Contrast(At(Vector2(x, y) + d), text) < 1.1)
                        continue;
                    double best = 1;
                    for (int k = 1; k <= reach; ++k)
                        best = std::max(best, Contrast(At(Vector2(x, y) + d * static_cast<float>(k)), text));
                    ++checked;
                    poor += best < 4.5;
                }
            }
        }
        EXPECT_GT(checked, 100) << path << ": no text found";
        // A few edge pixels sit where strokes almost touch and their soft edges meet: those read
        // the same on every ground, so they are the glyphs' own, not the ground showing through.
        EXPECT_LT(poor, checked / 20 + 1)
            << path << ": " << poor << " of " << checked << " edge pixels below 4.5:1";
        world().Destroy(backdrop);
    }
}

}  // namespace
