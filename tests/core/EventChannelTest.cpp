// A world's event channel hands each frame's events to its listeners once, at the frame's end, in
// the order they were raised; what a listener does then belongs to the next frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestComponents.h"
#include "platform/core/EventChannel.h"

namespace platform {
namespace {

struct Said {
    std::string text;
};
using Channel = EventChannel<Said>;

// Raises its words in Update, inside the frame.
class Speaker final : public Component {
    SKYHAND_COMPONENT(Speaker)

public:
    std::vector<std::string> words;
    void Update() override {
        for (const std::string& w : words)
            Channel::Of(world()).Raise({w});
    }
};

TEST(EventChannel, HearsAFramesEventsAtItsEndInTheOrderRaised) {
    World world;
    std::vector<std::string> heard;
    Channel& channel = Channel::Of(world);
    const auto first = channel.Subscribe([&](const Said& s) { heard.push_back("1:" + s.text); });
    channel.Subscribe([&](const Said& s) {
        heard.push_back("2:" + s.text);
        if (s.text == "b")
            channel.Raise({"echo"});  // raised while delivering: heard a frame later
    });
    world.CreateScene("s").CreateObject("speaker").AddComponent<Speaker>().words = {"a", "b"};
    std::vector<std::string> inFrame;
    world.AddHook(FramePhase::AfterTasks, [&] { inFrame = heard; });

    world.Step();
    EXPECT_TRUE(inFrame.empty()) << "heard inside the frame";
    EXPECT_EQ(heard, (std::vector<std::string>{"1:a", "2:a", "1:b", "2:b"}));

    heard.clear();
    channel.Unsubscribe(first);
    world.Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"2:echo", "2:a", "2:b"}));
}

TEST(EventChannel, KeepsNothingWhileNobodyListens) {
    World world;
    Channel& channel = Channel::Of(world);
    channel.Raise({"lost"});
    std::vector<std::string> heard;
    const auto id = channel.Subscribe([&](const Said& s) { heard.push_back(s.text); });
    channel.Raise({"kept"});  // outside a frame: heard at the end of the next
    world.Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"kept"}));
    channel.Unsubscribe(id);
    EXPECT_FALSE(channel.HasListeners());
    channel.Raise({"gone"});
    channel.Subscribe([&](const Said& s) { heard.push_back(s.text); });
    world.Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"kept"}));
}

TEST(EventChannel, AListenerThatUnsubscribesAnotherMidDeliveryStopsItAtOnce) {
    World world;
    Channel& channel = Channel::Of(world);
    std::vector<std::string> heard;
    Channel::ListenerId second = 0;
    channel.Subscribe([&](const Said& s) {
        heard.push_back("1:" + s.text);
        channel.Unsubscribe(second);
    });
    second = channel.Subscribe([&](const Said& s) { heard.push_back("2:" + s.text); });
    channel.Raise({"a"});
    channel.Raise({"b"});
    world.Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"1:a", "1:b"}));
}

}  // namespace
}  // namespace platform
