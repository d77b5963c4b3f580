/*
 * Lays a manifest out as the bytes of a big file: a header of fixed size, the blocks, the name
 * table, then the streamed section. The blocks are built first, because the header in front of
 * them stores their sizes, object counts and buffer needs. Each object is optionally packed and
 * written behind its own small header. Everything is gathered in a local vector and handed to the
 * caller at the end, so a failure leaves the caller's output as it was.
 */
#include "tools/bigfile/BigFileWriter.h"

#include "engine/io/BigFileHeaders_Z.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/io/Pack_Z.h"
#include "engine/io/UnPack_Z.h"
#include "tools/bigfile/StreamSectionWriter.h"

#include <algorithm>
#include <map>

namespace {

constexpr uint32_t kSector = BigFileHeader::kSectorBytes;
// Sizes are stored as u32, so sums are made in 64 bits and compared with this before they are
// narrowed.
constexpr uint64_t kMaxFileBytes = 0xFFFFFFFFull;

struct BuiltBlock {
    std::vector<uint8_t> bytes;     ///< padded to whole sectors
    uint32_t objectCount = 0;
    // The largest need among the block's packed objects, not their sum; 0 when none is packed.
    uint32_t unpackArea = 0;
};

bool BuildObject(const BigFileManifest::Object& object, std::vector<uint8_t>& out, uint32_t& unpackArea,
                 std::string& error)
{
    // Both sizes are checked before the casts below, which would silently cut a larger value.
    if (object.key.size() > kMaxFileBytes || object.payload.size() > Pack_Z::kMaxInputSize) {
        error = "object " + object.name + " is too large";
        return false;
    }
    const uint32_t unpacked = static_cast<uint32_t>(object.payload.size());
    std::vector<uint8_t> packedBytes;
    if (object.packed) {
        Pack_Z packer;
        packer.Pack(object.payload.data(), unpacked);
        // Copied out because the packer ends with this branch, while the bytes are written further
        // down.
        packedBytes.assign(packer.Output(), packer.Output() + packer.PackedSize());
        // With the decoder's spare bytes behind the largest payload, every payload of the block
        // decodes on its fast path to the last byte.
        unpackArea = std::max(unpackArea, unpacked + static_cast<uint32_t>(UnPack_Z::kSpareBytes));
    }
    const std::vector<uint8_t>& stored = object.packed ? packedBytes : object.payload;
    const uint64_t after = uint64_t{object.key.size()} + stored.size();
    // The object's own header is taken off the limit, so header, key and payload together still
    // fit a u32.
    if (after > kMaxFileBytes - BigFileObjectHeader::kBytes) {
        error = "object " + object.name + " is too large";
        return false;
    }
    ByteWriter writer(out);
    // For a key of 8 bytes and a payload of 100 packed into 60, the four sizes are 68, 8, 100, 60;
    // unpacked they are 108, 8, 100, 0. The lister relies on the first one to step to the next
    // object.
    writer.WriteU32(static_cast<uint32_t>(after));
    writer.WriteU32(static_cast<uint32_t>(object.key.size()));
    writer.WriteU32(unpacked);
    writer.WriteU32(object.packed ? static_cast<uint32_t>(stored.size()) : 0);
    writer.WriteU32(ComputeNameKey(0, object.className));
    writer.WriteU32(ComputeNameKey(0, object.name));
    writer.WriteBytes(object.key.data(), object.key.size());
    writer.WriteBytes(stored.data(), stored.size());
    return true;
}

bool BuildBlock(const BigFileManifest::Block& block, BuiltBlock& out, std::string& error)
{
    for (const BigFileManifest::Object& object : block.objects) {
        if (!BuildObject(object, out.bytes, out.unpackArea, error))
            return false;
        ++out.objectCount;
    }
    // Rounds up to whole sectors: a single byte takes one sector, a full sector stays as it is,
    // one byte more takes two, and an empty block stays empty.
    out.bytes.resize((out.bytes.size() + kSector - 1) / kSector * kSector);
    if (out.bytes.size() > kMaxFileBytes) {
        error = "a block is too large";
        return false;
    }
    return true;
}

// Only moves forward: if the writer is already past position, nothing is written and later fields
// would be shifted.
void PadTo(ByteWriter& writer, size_t position)
{
    while (writer.Position() < position)
        writer.WriteU8(0);
}

void WriteHeader(const BigFileManifest& manifest, const std::string& version, const std::vector<BuiltBlock>& blocks,
                 std::vector<uint8_t>& out)
{
    uint32_t bufferSizes[2] = {};
    for (size_t i = 0; i < blocks.size(); ++i) {
        const uint64_t need = uint64_t{manifest.preallocate ? blocks[i].unpackArea : 0} + blocks[i].bytes.size();
        // Blocks take the two buffers in turn, even ones the first and odd ones the second, and
        // each buffer gets the largest need of its blocks. Needs of 4096, 2048 and 6144 give sizes
        // of 6144 and 2048.
        bufferSizes[i % 2] = std::max(bufferSizes[i % 2], static_cast<uint32_t>(std::min<uint64_t>(need, kMaxFileBytes)));
    }
    ByteWriter writer(out);
    writer.WriteBytes(version.data(), version.size());
    PadTo(writer, BigFileHeader::kFlagsOffset);
    writer.WriteU32(manifest.preallocate ? BigFileHeader::kFlagPreallocated : 0);
    writer.WriteU32(static_cast<uint32_t>(blocks.size()));
    writer.WriteU32(bufferSizes[0]);
    writer.WriteU32(bufferSizes[1]);
    PadTo(writer, BigFileHeader::kBlockRecordsOffset);
    for (const BuiltBlock& block : blocks) {
        writer.WriteU32(block.objectCount);
        writer.WriteU32(static_cast<uint32_t>(block.bytes.size()));
        writer.WriteU32(0);
        writer.WriteU32(manifest.preallocate ? block.unpackArea : 0);
        writer.WriteU32(0);
        writer.WriteU32(0);
    }
    // Fills the unused block records with zeros, so the first block starts at the same offset
    // however many there are.
    PadTo(writer, BigFileHeader::kBytes);
}

void WriteNameTable(const BigFileManifest& manifest, std::vector<uint8_t>& out)
{
    // The map stores a class shared by many objects once, and its key order makes the table the
    // same for the same names. If two names had the same key, the first would stay.
    std::map<NameKey_Z, std::string> names;
    for (const BigFileManifest::Block& block : manifest.blocks) {
        for (const BigFileManifest::Object& object : block.objects) {
            names.emplace(ComputeNameKey(0, object.className), object.className);
            names.emplace(ComputeNameKey(0, object.name), object.name);
        }
    }
    for (const StreamSectionManifest::Payload& payload : manifest.stream.payloads) {
        names.emplace(ComputeNameKey(0, payload.className), payload.className);
        names.emplace(ComputeNameKey(0, payload.name), payload.name);
    }
    ByteWriter writer(out);
    // The order of magic, count, then key, length and characters must match ReadNameTable in the
    // lister.
    writer.WriteU32(BigFileWriter::kNameTableMagic);
    writer.WriteU32(static_cast<uint32_t>(names.size()));
    for (const auto& [key, name] : names) {
        writer.WriteU32(key);
        writer.WriteU32(static_cast<uint32_t>(name.size()));
        writer.WriteBytes(name.data(), name.size());
    }
}

} // namespace

bool BigFileWriter::Write(const BigFileManifest& manifest, std::vector<uint8_t>& out, std::string& error)
{
    const std::string version = manifest.version.empty() ? EngineVersion() : manifest.version;
    // The >= keeps one byte of the field free for a closing zero.
    if (version.size() >= BigFileHeader::kVersionBytes) {
        error = "the version text is longer than 255 characters";
        return false;
    }
    if (manifest.blocks.size() > BigFileHeader::kMaxBlocks) {
        error = "more than 64 blocks";
        return false;
    }
    std::vector<BuiltBlock> blocks(manifest.blocks.size());
    uint64_t total = BigFileHeader::kBytes;
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (!BuildBlock(manifest.blocks[i], blocks[i], error))
            return false;
        total += blocks[i].bytes.size();
    }
    if (total > kMaxFileBytes) {
        error = "the file would pass 4 GB";
        return false;
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(total));
    WriteHeader(manifest, version, blocks, bytes);
    for (const BuiltBlock& block : blocks)
        bytes.insert(bytes.end(), block.bytes.begin(), block.bytes.end());
    // Has to come directly after the last block, because the lister finds the table by adding up
    // the block sizes.
    WriteNameTable(manifest, bytes);
    if (!StreamSectionWriter::Append(manifest.stream, bytes, error))
        return false;
    out = std::move(bytes);
    return true;
}

std::string BigFileWriter::EngineVersion()
{
    const ClassManager_Z classes;
    return classes.GetLongVersion();
}
