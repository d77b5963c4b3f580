/*
 * Looks up a pixel program's bindings by exact, case-sensitive name with a linear scan; with
 * duplicate names the first entry wins.
 */
#include "platform/host/gfx/GfxProgram.h"

namespace host {

int32_t GfxProgram::FindSampler(const std::string& name) const
{
    for (const Sampler& s : samplers) {
        if (s.name == name)
            return static_cast<int32_t>(s.stage);
    }
    return -1;
}

int32_t GfxProgram::FindConstant(const std::string& name) const
{
    for (const Constant& c : constants) {
        if (c.name == name)
            return static_cast<int32_t>(c.firstRegister);
    }
    return -1;
}

} // namespace host
