#pragma once

// Mesa's drivers keep a few small allocations to the end of the process and are unloaded before
// the leak checker looks, so their frames cannot be named. Keeping them loaded lets the
// sanitizer build name them and pass over them (and only them): our own leaks still fail.
// Include from exactly one file of a test program.

#include <dlfcn.h>

namespace test {

inline void KeepGlDriversLoaded() {
    for (const char* library :
         {"libEGL_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libglapi.so.0"}) {
        dlopen(library, RTLD_LAZY | RTLD_NODELETE);
    }
}

}  // namespace test

extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libEGL_mesa.so\nleak:libglapi.so\nleak:libLLVM\nleak:libgallium\n";
}

// The leak checker follows the thread-local blocks of dynamically loaded libraries through
// __tls_get_addr; with the drivers' blocks it can read a stale one and crash before it reports
// (seen on this platform, depending on the test program's layout). Our own thread-locals live in
// the program itself and are still scanned.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
