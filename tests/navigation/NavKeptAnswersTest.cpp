// The navigation keeps answers it will be asked for again (nearest polygons, an agent's last
// plan). Kept or not, every answer must be the one a fresh question gets.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/navigation/NavFixture.h"

namespace platform::test {
namespace {

bool SameBits(const Vector3& a, const Vector3& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameBits(const Quaternion& a, const Quaternion& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_F(NavFixture, NearestPointsAskedAgainAnswerAsTheFirstAsking) {
    struct Question {
        Vector3 point;
        Vector3 halfExtents;
    };
    // Points on the floor, on the ledge, in the wall, under and above the floor and far off it,
    // each with a box that reaches the mesh, one that does not always, and a tall thin one; more
    // questions than there are places to keep them, so kept answers are also replaced.
    std::vector<Question> questions;
    const Vector3 boxes[] = {{2, 4, 2}, {0.3f, 0.3f, 0.3f}, {0.05f, 6, 0.05f}};
    for (float x = -12; x <= 12; x += 0.75f) {
        for (float z = -12; z <= 12; z += 0.75f) {
            for (const float y : {0.0f, -0.0f, 2.0f, -1.5f}) {
                for (const Vector3& box : boxes)
                    questions.push_back({{x, y, z}, box});
            }
        }
    }
    ASSERT_GT(questions.size(), 5000u);

    NavWorld fresh;
    ASSERT_TRUE(fresh.Build(FixtureGeometry()));
    std::vector<std::optional<Vector3>> firstAnswers;
    for (const Question& q : questions)
        firstAnswers.push_back(fresh.NearestPoint(q.point, q.halfExtents));

    // The same questions three times over, forwards, backwards and by a stride, in a world that
    // also answers the first time round.
    const std::size_t n = questions.size();
    for (int pass = 0; pass < 3; ++pass) {
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t i = pass == 0 ? k : pass == 1 ? n - 1 - k : (k * 7919) % n;
            const std::optional<Vector3> answer =
                world.NearestPoint(questions[i].point, questions[i].halfExtents);
            ASSERT_EQ(answer.has_value(), firstAnswers[i].has_value())
                << "pass " << pass << ", question " << i;
            if (answer) {
                ASSERT_TRUE(SameBits(*answer, *firstAnswers[i])) << "pass " << pass << ", question " << i;
            }
        }
    }
}

TEST_F(NavFixture, ARebuiltMeshIsAskedAfresh) {
    // The wall stands between the two ends: the agent's path goes round it.
    const NavAgentHandle agent = world.AddAgent(kSouth, {.speed = 3, .acceleration = 8});
    ASSERT_TRUE(world.SetDestination(agent, kNorth));
    const Vector3 start = world.Position(agent);
    EXPECT_GT(world.RemainingDistance(agent), math::Distance(start, kNorth) + 1.0f);
    ASSERT_TRUE(world.NearestPoint({0, 0.5f, -3}).has_value());

    // The way round the wall's east end closed: planned again from the very place it stood, the
    // agent takes the west end, as a path asked afresh does.
    NavGeometry closed = FixtureGeometry();
    closed.AddBox({7.5f, 1, 0}, {5, 2, 1});
    ASSERT_TRUE(world.Build(closed));
    ASSERT_TRUE(world.SetDestination(agent, kNorth));
    ASSERT_TRUE(SameBits(world.Position(agent), start));
    EXPECT_NEAR(world.RemainingDistance(agent), PathLength(world.CalculatePath(start, kNorth)), 0.01f);

    // The floor a metre higher: points are put on the new floor.
    NavGeometry raised;
    raised.AddBox({0, 0.5f, 0}, {20, 1, 20});
    ASSERT_TRUE(world.Build(raised));
    const std::optional<Vector3> onRaised = world.NearestPoint({0, 0.5f, -3});
    ASSERT_TRUE(onRaised.has_value());
    EXPECT_NEAR(onRaised->y, 1.0f, 0.15f);
}

// Eight agents stand north of the wall among pillars, which cut the floor into many polygons;
// eight more start south of it and follow one each round the wall, planned again every frame as
// a unit following its target is, and stand once they are there. So plans are made again and
// again to the same destination from a new place, and, once standing, from the same place.
struct Skirmish {
    explicit Skirmish(bool askAfresh) : askAfresh(askAfresh) {
        NavGeometry geometry = FixtureGeometry();
        for (float x = -8; x <= 8; x += 2.5f) {
            for (float z = 2; z <= 9; z += 2.5f)
                geometry.AddBox({x, 1, z}, {0.6f, 2, 0.6f});
        }
        EXPECT_TRUE(world.Build(geometry));
        const NavAgentParams params{
            .speed = 3.5f, .angularSpeed = 120, .acceleration = 8, .stoppingDistance = 1.2f};
        for (int i = 0; i < 8; ++i) {
            const float x = -7.5f + 2 * static_cast<float>(i);
            targets.push_back(world.AddAgent({x, 0, 3.3f + 0.7f * static_cast<float>(i % 3)}, params));
            followers.push_back(world.AddAgent({x, 0, -6}, params));
        }
    }

    void Frame() {
        for (std::size_t i = 0; i < followers.size(); ++i) {
            const Vector3 target = world.Position(targets[i]);
            // A destination far away in between makes the next plan a fresh one.
            if (askAfresh)
                world.SetDestination(followers[i], {-9, 0, -9});
            world.SetDestination(followers[i], target);
        }
        world.Update(1.0f / 60.0f);
    }

    std::vector<NavAgentHandle> Agents() const {
        std::vector<NavAgentHandle> all = targets;
        all.insert(all.end(), followers.begin(), followers.end());
        return all;
    }

    bool askAfresh;
    NavWorld world;
    std::vector<NavAgentHandle> targets;
    std::vector<NavAgentHandle> followers;
};

TEST(NavKeptPlanTest, FollowersPlannedEveryFrameMoveAsWithFreshPlans) {
    Skirmish kept(false);
    Skirmish fresh(true);
    int arrived = 0;
    for (int frame = 0; frame < 900; ++frame) {
        kept.Frame();
        fresh.Frame();
        const std::vector<NavAgentHandle> a = kept.Agents();
        const std::vector<NavAgentHandle> b = fresh.Agents();
        for (std::size_t i = 0; i < a.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(frame) + ", agent " + std::to_string(i));
            ASSERT_TRUE(SameBits(kept.world.Position(a[i]), fresh.world.Position(b[i])));
            ASSERT_TRUE(SameBits(kept.world.Velocity(a[i]), fresh.world.Velocity(b[i])));
            ASSERT_TRUE(SameBits(kept.world.Rotation(a[i]), fresh.world.Rotation(b[i])));
            ASSERT_EQ(kept.world.Arrived(a[i]), fresh.world.Arrived(b[i]));
            ASSERT_EQ(kept.world.RemainingDistance(a[i]), fresh.world.RemainingDistance(b[i]));
        }
        for (const NavAgentHandle follower : kept.followers)
            arrived += kept.world.Arrived(follower) ? 1 : 0;
    }
    EXPECT_GT(arrived, 8 * 150) << "the followers must reach their targets and stand there a while";
}

}  // namespace
}  // namespace platform::test
