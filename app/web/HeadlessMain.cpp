// The headless game built for WebAssembly and run under Node.js (build/web/skyhand-headless.js):
// the same command line as the desktop's `skyhand --headless` (the lab aside), on the machine's
// own files. It plays, validates and replays with the web build's code, so a recording made on
// the desktop can be replayed with it (docs/web.md, "Recordings").

#include "app/GameRunner.h"

int main(int argc, char** argv) {
    return app::RunCommandLine(argc, argv);
}
