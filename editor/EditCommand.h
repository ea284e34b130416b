#pragma once
// `skyhand edit [--script FILE] [LEVEL]`: opens a level of the catalogue (its number) or a new
// one (`new` or nothing) in the level editor. With --script the file's editor commands are
// applied headless (EditScript.h); without one the editor needs its window.

namespace editor {

// argv[0] is "edit"; global options (--assets DIR) may follow it. Returns the exit status.
int RunEdit(int argc, const char* const* argv);

}  // namespace editor
