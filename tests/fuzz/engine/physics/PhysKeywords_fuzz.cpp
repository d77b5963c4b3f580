#include "engine/kernel/Globals.h"
#include "engine/physics/PhysKeywords.h"
#include "engine/physics/PhysicObj_Z.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

// A physics agent's parameter text applied to a fresh body: every value it sets stays within its
// clamps.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        gData.debugFlags[0] |= kDebugFlagDisableConsole;
        return true;
    }();
    (void)quiet;
    PhysicObj_Z body;
    ApplyPhysKeywords(std::string_view(reinterpret_cast<const char*>(data), size), body);
    if (!(body.density >= 10.0f && body.density <= 4000.0f))
        std::abort();
    if (!(body.speedFactor >= 0.25f && body.speedFactor <= 2.0f))
        std::abort();
    return 0;
}
