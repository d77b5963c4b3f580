/*
 * Translates a device layer result into a numeric code through one switch, with a shared failure
 * code behind it.
 */
#include "platform/device/DeviceResult.h"

uint32_t DeviceResultCode(host::GfxResult result)
{
    using host::GfxResult;
    switch (result) {
    case GfxResult::Ok:
    case GfxResult::Pending: return 0;
    case GfxResult::InvalidCall: return 0x8876086Cu;
    case GfxResult::NotAvailable: return 0x8876086Au;
    case GfxResult::OutOfMemory: return 0x8007000Eu;
    case GfxResult::DeviceLost: return 0x88760868u;
    case GfxResult::DeviceNotReset: return 0x88760869u;
    // Both leave the switch for the general code, as would a value outside the enumeration.
    case GfxResult::CompileError:
    case GfxResult::Fail: break;
    }
    return 0x80004005u;
}
