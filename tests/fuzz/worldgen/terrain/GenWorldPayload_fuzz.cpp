// Arbitrary bytes as the payload of a generated world: a refused payload changes nothing, an
// accepted one reads back to the same bytes through the writer, and its zones answer queries
// without leaving their arrays.

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "worldgen/terrain/GenWorldPayload.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GenWorldPayload payload;
    payload.seed = 12345;
    ByteReader reader(data, size);
    if (!GenWorldPayload::Read(reader, "fuzz payload", payload)) {
        if (payload.seed != 12345 || !payload.layers.empty() || payload.zones.ZoneCount() != 0)
            std::abort();
        return 0;
    }
    std::vector<uint8_t> written;
    ByteWriter w(written);
    payload.Write(w);
    if (written.size() != reader.Position() || std::memcmp(written.data(), data, written.size()) != 0)
        std::abort();
    for (int32_t zone = 0; zone < payload.zones.ZoneCount(); ++zone) {
        MapZoneSet::Point foot;
        payload.zones.NearestEdge(zone, 1.0f, 2.0f, foot);
        payload.zones.IsPointInZone(zone, 1.0f, 2.0f);
    }
    return 0;
}
