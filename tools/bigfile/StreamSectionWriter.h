#pragma once

#include "tools/bigfile/StreamSectionManifest.h"

#include <cstdint>
#include <string>
#include <vector>

/// Appends the streamed section of a manifest to the bytes of a big file and fills the header's
/// streamed-section descriptor: from the next whole sector, the packs (each payload record a
/// 24-byte object header without key data, then the payload stored plain or LZ-packed, padded to
/// whole sectors; a shared payload is stored again in each pack), then the pack table in whole
/// sectors. Descriptor: table sectors, table first sector, first pack sector, pack sectors, unpack
/// buffer sectors. Table rows: object lists, per object its name key, its class key, its sector
/// count and its first pack's number, then the pack records. Any thread.
class StreamSectionWriter {
public:
    /// Nothing is appended for a manifest without a section. False with error set when a payload
    /// is too large, a pack holds more than 65,535 payloads or the file would pass 4 GB; bytes is
    /// then left as it was.
    static bool Append(const StreamSectionManifest& section, std::vector<uint8_t>& bytes, std::string& error);
};
