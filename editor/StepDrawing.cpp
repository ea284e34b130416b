/*
 * Shows the level's steps on the field as debug lines, translucent triangles and text, then the
 * marches between them. DrawSteps reads the step records straight from the level's JSON, asks the
 * level checks how wide the view is at a given depth, and hands each preview to DrawMarch, which
 * uses AlongPath to place its moving dot. Nothing is kept between calls: the dot's place follows
 * from the seconds passed in, so it moves only while the caller draws again with a later time.
 */
#include "editor/StepDrawing.h"

#include <cmath>
#include <string>

#include "editor/LevelChecks.h"
#include "editor/LevelEditor.h"
#include "platform/backends/desktop/DebugDraw.h"

namespace editor {

namespace {

using platform::Color;
using platform::Vector3;

constexpr float kFieldHalfWidth = 8;
// Raises flat shapes a little, so that they do not coincide with ground at the same height.
constexpr float kLift = 0.03f;
constexpr float kWalkSeconds = 3;  // a dot walks each march path in this long, again and again
const Color kTints[] = {{0.3f, 0.6f, 1, 1}, {1, 0.8f, 0.3f, 1}, {0.6f, 1, 0.5f, 1}, {1, 0.5f, 0.9f, 1}};
const Color kMarch{0.3f, 0.95f, 1, 1};
const Color kLost{1, 0.2f, 0.2f, 1};

Color WithAlpha(Color c, float a) {
    c.a = a;
    return c;
}

void Box(platform::desktop::DebugDraw& draw, const Vector3& c, float hx, float hz, const Color& color) {
    draw.Line(c + Vector3(-hx, 0, -hz), c + Vector3(hx, 0, -hz), color);
    draw.Line(c + Vector3(hx, 0, -hz), c + Vector3(hx, 0, hz), color);
    draw.Line(c + Vector3(hx, 0, hz), c + Vector3(-hx, 0, hz), color);
    draw.Line(c + Vector3(-hx, 0, hz), c + Vector3(-hx, 0, -hz), color);
}

// The point `fraction` of the way along a path.
Vector3 AlongPath(const std::vector<Vector3>& corners, float fraction) {
    // The first pass measures the whole path, the second walks it until the wanted length falls
    // inside a leg. With legs of 3 and 1 and a fraction of 0.5, left is 2, so the point lies two
    // thirds along the first leg.
    float total = 0;
    for (std::size_t i = 1; i < corners.size(); ++i)
        total += glm::length(corners[i] - corners[i - 1]);
    float left = total * fraction;
    for (std::size_t i = 1; i < corners.size(); ++i) {
        const float leg = glm::length(corners[i] - corners[i - 1]);
        // Repeated corners make a leg of zero length; the second test keeps it from dividing by
        // zero.
        if (left <= leg && leg > 0)
            return corners[i - 1] + (corners[i] - corners[i - 1]) * (left / leg);
        left -= leg;
    }
    // Reached when rounding leaves a remainder past the last leg or when no leg has any length.
    // The path must have at least one corner, which DrawMarch ensures.
    return corners.back();
}

void DrawMarch(platform::desktop::DebugDraw& draw, const MarchPreview& march, float seconds) {
    const Vector3 lift(0, kLift, 0);
    draw.Line(march.exit + Vector3(-0.4f, kLift, -0.4f), march.exit + Vector3(0.4f, kLift, 0.4f), kMarch);
    draw.Line(march.exit + Vector3(-0.4f, kLift, 0.4f), march.exit + Vector3(0.4f, kLift, -0.4f), kMarch);
    draw.Text(march.exit + Vector3(0, 0.6f, 0), "exit " + std::to_string(march.step), kMarch);
    // Wraps the time, so at 7.5 seconds the dot is 1.5 seconds into its walk, halfway along.
    const float fraction = std::fmod(seconds, kWalkSeconds) / kWalkSeconds;
    // The starts, paths and reached flags are parallel lists: index i is the same hero in all
    // three.
    for (std::size_t i = 0; i < march.starts.size(); ++i) {
        const std::vector<Vector3>& path = march.paths[i];
        const Color color = march.reached[i] ? kMarch : kLost;
        draw.Circle(march.starts[i], 0.35f, color);
        if (path.size() < 2)
            continue;
        for (std::size_t c = 1; c < path.size(); ++c)
            draw.Line(path[c - 1] + lift, path[c] + lift, WithAlpha(color, 0.7f));
        // An arrow at the end, pointing the way the hero walks in.
        const Vector3 end = path.back(), before = path[path.size() - 2];
        Vector3 along = end - before;
        // The arrow lies level. A last leg that is vertical or nearly without length leaves no
        // direction to normalize, so it gets no arrow.
        along.y = 0;
        if (glm::length(along) > 1e-3f) {
            along = glm::normalize(along) * 0.5f;
            // A quarter turn of the direction in the ground plane. Both vectors are 0.5 long, so
            // each barb runs 0.5 back and 0.3 to its side.
            const Vector3 across(-along.z, 0, along.x);
            draw.Line(end + lift, end - along + across * 0.6f + lift, color);
            draw.Line(end + lift, end - along - across * 0.6f + lift, color);
        }
        draw.Circle(AlongPath(path, fraction), 0.15f, color, 12);
    }
}

}  // namespace

void DrawSteps(platform::desktop::DebugDraw& draw, LevelEditor& level, const LevelChecks& checks,
               const std::vector<MarchPreview>& marches, int viewStep, float seconds) {
    const Json& steps = level.entry().at("stepData");
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const float front = steps[k].at("z").get<float>();
        // Steps advance toward -z: each one ends where the next begins, and the last gets a fixed
        // depth.
        const float back =
            k + 1 < steps.size() ? steps[k + 1].at("z").get<float>() : front - LevelEditor::kStepDepth;
        // The tints repeat after four, so the fifth step has the first one's colour again.
        const Color tint = kTints[k % std::size(kTints)];
        const bool inView = static_cast<int>(k) == viewStep;
        // The area: a tint over the ground and its sides.
        const Vector3 a(-kFieldHalfWidth, kLift, front), b(kFieldHalfWidth, kLift, front),
            c(kFieldHalfWidth, kLift, back), d(-kFieldHalfWidth, kLift, back);
        const Color fill = WithAlpha(tint, inView ? 0.22f : 0.12f);
        draw.Triangle(a, b, c, fill);
        draw.Triangle(a, c, d, fill);
        draw.Line(a, d, WithAlpha(tint, 0.8f));
        draw.Line(b, c, WithAlpha(tint, 0.8f));
        draw.Line({-kFieldHalfWidth, kLift, front}, {kFieldHalfWidth, kLift, front}, {1, 1, 1, 0.9f});
        // Other steps need no back line, since it would fall on the next step's front edge.
        if (k + 1 == steps.size())
            draw.Line(c, d, {1, 1, 1, 0.9f});
        // Its number just inside the view's edge, near its front.
        const float labelZ = front - 1.5f;
        // With a shown half width of 5 the label stands at x -4.4.
        draw.Text({-(checks.ShownHalfWidth(level, static_cast<int>(k), labelZ) - 0.6f), 0.2f, labelZ},
                  "Step " + std::to_string(k + 1), tint);
        // The landing row the heroes march into.
        const Json& landing = steps[k].at("LandingPosition");
        const Json& half = steps[k].at("LandingHalfSize");
        // The record holds half sizes, so 2 and 0.5 give a box 4 wide and 1 deep.
        Box(draw, {landing[0].get<float>(), 0, landing[2].get<float>()}, half[0].get<float>(),
            half[2].get<float>(), {0.4f, 1, 0.5f, 1});
        // How far out a unit may stand and still be on screen at the step's start.
        const float near = front - 0.5f, far = back + 0.5f;
        const float x1 = checks.ShownHalfWidth(level, static_cast<int>(k), near);
        const float x2 = checks.ShownHalfWidth(level, static_cast<int>(k), far);
        for (const float side : {-1.0f, 1.0f})
            draw.Line({side * x1, 0, near}, {side * x2, 0, far}, {1, 0.9f, 0.2f, 0.8f});
    }
    for (const MarchPreview& march : marches)
        DrawMarch(draw, march, seconds);
}

}  // namespace editor
