/* Linked into every program of the web build: start as a process on the desktop starts, with a
 * umask of 022. emscripten's C library starts with 0777, and files created under it, such as the
 * ones written whole through a temporary file, would get no permissions at all. */
#include <sys/stat.h>

__attribute__((constructor)) static void skyhand_web_process_start(void) {
    umask(022);
}
