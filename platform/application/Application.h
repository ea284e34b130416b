#pragma once
// Facts about how the game was started that game code may ask for.

namespace platform {

class Application {
public:
    // True only when the game runs in development mode (started with --dev): development-only
    // switches such as the debug level override are honoured then and never in a shipped run.
    static bool isEditor();
    // Set once by the application at start-up, before the first scene loads.
    static void SetEditor(bool editor);
};

}  // namespace platform
