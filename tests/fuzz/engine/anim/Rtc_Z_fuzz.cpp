// Feeds arbitrary bytes to the cut-scene reader; a cut-scene read is linked, marked and written
// back, and the written bytes must read again.

#include "engine/anim/Rtc_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "tests/support/FuzzClassManager.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzClassManager({{"Rtc_Z", &Construct<Rtc_Z>}});
    Rtc_Z rtc;
    ByteReader cursor(data, size);
    if (!rtc.Load(cursor))
        return 0;
    std::vector<uint8_t> again;
    ByteWriter writer(again);
    Rtc_Z::WritePayload(writer, rtc.GetPayload());
    Rtc_Z copy;
    ByteReader second(again.data(), again.size());
    if (!copy.Load(second) || second.Remaining() != 0)
        __builtin_trap();
    rtc.LinkHandles();
    rtc.Mark();
    return 0;
}
