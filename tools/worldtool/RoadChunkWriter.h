#pragma once

#include "engine/kernel/NameKey_Z.h"

#include <cstdint>
#include <string>
#include <vector>

class ByteWriter;

struct RoadText;

/// Writes the payload of a GwRoad_Z road resource (GwRoad_Z.h tells its layout) from a road text:
/// its roads with their types and no-loop marks (the other flags are not stored), its lakes and
/// the linked resource's name key. The roads go through a road store first, so a road that the
/// store refuses is refused here too.
struct RoadChunkWriter {
    /// False with error set, out unchanged, when a road cannot be stored.
    static bool Write(const RoadText& text, NameKey_Z linked, std::vector<uint8_t>& out, std::string& error);
    /// Appends one 5-byte point of quarter units (each within the signed 20-bit range).
    static void WritePoint(ByteWriter& out, int32_t x, int32_t z);
};
