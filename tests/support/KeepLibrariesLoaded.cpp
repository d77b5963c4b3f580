// Linked into the test executables that open the display or a GL context: unloading a library becomes a
// no-op, so the GL driver and everything it loads stay mapped until the process ends.
//
// SDL and the GL loaders unload the driver when the last window or context goes. What the driver keeps
// in its own globals then looks leaked, and the leak checker, finding no module at those addresses, can
// neither name it nor let a suppression match it. Kept loaded, the driver's blocks stay reachable from its
// globals and the leak checker reports only blocks that really leaked, with their modules named, as it
// does for our own code. The driver is also loaded once instead of once per test.

#include <dlfcn.h>

extern "C" int dlclose(void*) noexcept
{
    return 0;
}
