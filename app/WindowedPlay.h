#pragma once
// The game played in a desktop window, one drawn frame at a time, as the player has it: the
// battle's sound and visual feedback, slow motion after the last kill, the game standing still
// while the pause menu is open, and what stops the game shown on the error panel (Retry loads the
// level again from the stored progress). The game's own run and the level editor's try of a level
// both play through this, so a level tried in the editor plays by the game's rules.

#include <memory>

namespace platform::desktop {
class DesktopRunner;
}

namespace effects {
class BattleFeedback;
class BattleSounds;
}  // namespace effects

namespace app {

class GameSession;

class WindowedPlay {
public:
    // The session's world must be attached to the window already. With `sound`, the sound device
    // is opened (without one the game plays silently and says so once).
    WindowedPlay(GameSession& game, platform::desktop::DesktopRunner& desktop, bool sound);
    ~WindowedPlay();
    WindowedPlay(const WindowedPlay&) = delete;
    WindowedPlay& operator=(const WindowedPlay&) = delete;

    // Loads the level from the stored progress.
    void Start();
    // The game's steps for one drawn frame, at most `maxSteps` of them (0: no bound): none while
    // the pause menu is open, fewer in slow motion, and none after a fault. Returns the frames to
    // count: the steps taken, or 1 while the error panel is up, so a run of N frames still ends.
    long long Frame(long long maxSteps = 0);
    // The game stopped on a fault and the error panel has not been retried yet.
    bool failed() const { return failed_; }

private:
    template <class Work>
    void Attempt(const Work& work);

    GameSession& game_;
    platform::desktop::DesktopRunner& desktop_;
    std::unique_ptr<effects::BattleSounds> sounds_;
    std::unique_ptr<effects::BattleFeedback> feedback_;
    bool failed_ = false;
    double steps_ = 0;
};

}  // namespace app
