// Under AddressSanitizer: Mesa and SDL keep a few allocations for the life of the process
// (driver caches, the shader compiler's state) that LeakSanitizer reports at exit, and they are
// unloaded when the window closes, so the reports do not even name the library. Keep the
// drivers loaded to the end and leave their allocations out of the report; leaks in the
// game's own code are still reported.

#include "platform/backends/desktop/DriverLeaks.h"

#if defined(__SANITIZE_ADDRESS__)

#include <dlfcn.h>

#include <initializer_list>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libglapi\n"
           "leak:libGLX_mesa\n"
           "leak:libEGL_mesa\n"
           "leak:libEGL.so\n"
           "leak:libGL.so\n"
           "leak:libSDL2\n"
           "leak:libdbus\n";
}

namespace platform::desktop {

void KeepDriversLoadedForLeakReports() {
    static const bool pinned = [] {
        for (const char* library :
             {"libEGL.so.1", "libEGL_mesa.so.0", "libGL.so.1", "libGLX_mesa.so.0", "libglapi.so.0",
              "libLLVM-15.so.1", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);  // a library not installed is fine
        return true;
    }();
    (void)pinned;
}

}  // namespace platform::desktop

#else

namespace platform::desktop {

void KeepDriversLoadedForLeakReports() {}

}  // namespace platform::desktop

#endif
