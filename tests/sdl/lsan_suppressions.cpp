// Leak checks of sanitizer builds: the system libraries under the real backend keep a few blocks
// until exit that they never free (the D-Bus connection SDL opens, Mesa's driver set-up). They
// are not the engine's; everything else is still checked.
#include <dlfcn.h>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:swrast_dri.so\n"
           "leak:libLLVM\n"
           "leak:libGLX_mesa.so\n"
           "leak:libX11.so\n";
}

#if defined(__SANITIZE_ADDRESS__)
namespace {
// The GL driver is unloaded at exit before the leak check runs, which would leave its blocks
// without a library name to match; holding it loaded keeps the names.
const bool g_driverHeld = [] {
    dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_GLOBAL);
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_GLOBAL);
    return true;
}();
}  // namespace
#endif
