#pragma once

#include "tools/bigfile/BigFileManifest.h"

#include <cstdint>
#include <string>
#include <vector>

/// Builds the bytes of a big file from its manifest: the 2,048-byte header with the version text,
/// the layout flag, the block count, the two buffer sizes and one record per block; then each block
/// padded to whole sectors, its objects back to back behind their 24-byte headers, payloads stored
/// plain or LZ-packed. With preallocation every block gets an unpack area as large as its largest
/// packed payload, and each buffer the size of its largest block with its area. After the last
/// block comes a table of the names used (class and object names by name key), which only the
/// bigfile tool's listing reads; then the streamed section, when the manifest has one
/// (StreamSectionWriter). Any thread.
class BigFileWriter {
public:
    /// Marks the name table: "NAME" in little-endian order.
    static constexpr uint32_t kNameTableMagic = 0x454D414Eu;

    /// False with error set when the manifest cannot be stored (more than 64 blocks, a version
    /// text of 256 characters or more, a file past 4 GB); out is then left as it was.
    static bool Write(const BigFileManifest& manifest, std::vector<uint8_t>& out, std::string& error);

    /// The engine's long version text, which a big file must carry to be read.
    static std::string EngineVersion();
};
