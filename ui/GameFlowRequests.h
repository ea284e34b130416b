#pragma once
// What the screens ask of the game flow: the start overlay reports the tutorial done and the
// result window's button asks for the restart. The game root answers them; it installs the way
// to reach it when it is created, so the screens' library does not depend on the game's.

class GameFlowRequests {
public:
    using Finder = GameFlowRequests* (*)();

    // The live answerer, found as the installed finder finds it. Throws NullReferenceException
    // when none was installed or the finder finds none.
    static GameFlowRequests& Current();
    static void Install(Finder finder);

    virtual void CompleteTutorial() = 0;
    virtual void Restart() = 0;

protected:
    ~GameFlowRequests() = default;
};
