/*
 * Builds a sector-padded record for each payload, lays the records out pack by pack behind a
 * padded copy of the file, and puts the pack table after them. Pack records are gathered aside
 * during the layout, since the table holds them after its rows. The header's descriptor is patched
 * last, when the positions and sizes are known, and the copy replaces the caller's bytes only
 * then, so a failure changes nothing.
 */
#include "tools/bigfile/StreamSectionWriter.h"

#include "engine/io/BigFileHeaders_Z.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/io/Pack_Z.h"

#include <algorithm>

namespace {

constexpr uint32_t kSectionSector = BigFileHeader::kSectorBytes;
constexpr uint64_t kMaxSectionFileBytes = 0xFFFFFFFFull;

struct Record {
    std::vector<uint8_t> bytes;     ///< padded to whole sectors
    uint32_t unpackSectors = 0;     ///< the unpack buffer a packed payload needs
};

// Rounds the size up to whole sectors with zero bytes. A size that is already a multiple stays as
// it is, and one byte more takes a further sector.
void PadToSector(std::vector<uint8_t>& bytes)
{
    bytes.resize((bytes.size() + kSectionSector - 1) / kSectionSector * kSectionSector);
}

// Fills out with the six header words, the stored bytes and the padding. The size limit is checked
// first, before the size is narrowed to 32 bits and handed to the packer.
bool BuildRecord(const StreamSectionManifest::Payload& payload, Record& out, std::string& error)
{
    if (payload.bytes.size() > Pack_Z::kMaxInputSize) {
        error = "the payload of " + payload.name + " is too large";
        return false;
    }
    const uint32_t unpacked = static_cast<uint32_t>(payload.bytes.size());
    std::vector<uint8_t> stored = payload.bytes;
    if (payload.packed) {
        Pack_Z packer;
        packer.Pack(payload.bytes.data(), unpacked);
        stored.assign(packer.Output(), packer.Output() + packer.PackedSize());
        // The buffer has to hold the unpacked bytes, so their size is what gets rounded up, not
        // the packed size.
        out.unpackSectors = (unpacked + kSectionSector - 1) / kSectionSector;
    }
    ByteWriter writer(out.bytes);
    writer.WriteU32(static_cast<uint32_t>(stored.size()));
    writer.WriteU32(0);
    writer.WriteU32(unpacked);
    // Zero marks a plain payload. 300 bytes stored plain begin with the words 300, 0, 300, 0;
    // packed into 100 they begin with 100, 0, 300, 100.
    writer.WriteU32(payload.packed ? static_cast<uint32_t>(stored.size()) : 0);
    writer.WriteU32(ComputeNameKey(0, payload.className));
    writer.WriteU32(ComputeNameKey(0, payload.name));
    writer.WriteBytes(stored.data(), stored.size());
    PadToSector(out.bytes);
    return true;
}

// A row is its word count followed by the words; an empty row is a single 0.
void WriteRow(ByteWriter& out, const std::vector<uint32_t>& words)
{
    out.WriteU32(static_cast<uint32_t>(words.size()));
    for (const uint32_t word : words)
        out.WriteU32(word);
}

// Overwrites four bytes in place, lowest byte first: 0x01020304 becomes 04 03 02 01. The bytes
// must already exist.
void PutWord(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace

bool StreamSectionWriter::Append(const StreamSectionManifest& section, std::vector<uint8_t>& bytes, std::string& error)
{
    if (!section.present)
        return true;
    // The descriptor words are patched inside the header at the end, so the header must be there
    // in full.
    if (bytes.size() < BigFileHeader::kBytes) {
        error = "the streamed section needs the header in front of it";
        return false;
    }
    std::vector<Record> records(section.payloads.size());
    uint32_t workSectors = section.workSectors;
    for (size_t i = 0; i < records.size(); ++i) {
        if (!BuildRecord(section.payloads[i], records[i], error))
            return false;
        // A size given in the manifest is kept as it is. Otherwise the largest need wins: packed
        // payloads of 3 and 5 sectors give 5, and plain ones count as 0.
        if (section.workSectors == 0)
            workSectors = std::max(workSectors, records[i].unpackSectors);
    }

    std::vector<uint8_t> out = bytes;
    PadToSector(out);
    const uint64_t packsFirst = out.size() / kSectionSector;
    std::vector<uint32_t> lists;
    std::vector<uint32_t> packNumbers(records.size(), 0);
    std::vector<uint8_t> packRecords;
    ByteWriter packWriter(packRecords);
    for (size_t p = 0; p < section.packs.size(); ++p) {
        const std::vector<uint32_t>& pack = section.packs[p];
        // The count is stored in 16 bits further down.
        if (pack.size() > 0xFFFF) {
            error = "a pack holds more than 65,535 payloads";
            return false;
        }
        const uint64_t first = out.size() / kSectionSector;
        packWriter.WriteU32(static_cast<uint32_t>(first));
        // A pack finds its objects as a run within the joined lists. Packs {0, 1} and {1, 2} give
        // the lists 0, 1, 1, 2 with first entries 0 and 2.
        const size_t firstEntry = lists.size();
        for (const uint32_t object : pack) {
            out.insert(out.end(), records[object].bytes.begin(), records[object].bytes.end());
            lists.push_back(object);
            // Numbers count from 1 so that 0 can mean "not in a pack yet"; a shared object keeps
            // the number of the first pack that stores it.
            if (packNumbers[object] == 0)
                packNumbers[object] = static_cast<uint32_t>(p + 1);
            if (out.size() > kMaxSectionFileBytes) {
                error = "the file would pass 4 GB";
                return false;
            }
        }
        packWriter.WriteU32(static_cast<uint32_t>(out.size() / kSectionSector - first));
        packWriter.WriteU32(static_cast<uint32_t>(firstEntry));
        packWriter.WriteU8(0);
        packWriter.WriteU8(0);
        packWriter.WriteU16(static_cast<uint16_t>(pack.size()));
        packWriter.WriteU32(0);
        packWriter.WriteU32(0);
        packWriter.WriteU32(0);
    }
    // Taken before the table is added, so the pack sectors in the descriptor leave the table out.
    const uint64_t packsEnd = out.size() / kSectionSector;

    std::vector<uint8_t> table;
    ByteWriter writer(table);
    for (int i = 0; i < 3; ++i)
        writer.WriteU32(0);
    WriteRow(writer, lists);
    std::vector<uint32_t> keys;
    std::vector<uint32_t> classKeys;
    std::vector<uint32_t> sectors;
    // The rows follow payload order, so one object number picks the matching entry in each of
    // them, and it is the number the lists hold.
    for (size_t i = 0; i < records.size(); ++i) {
        keys.push_back(ComputeNameKey(0, section.payloads[i].name));
        classKeys.push_back(ComputeNameKey(0, section.payloads[i].className));
        sectors.push_back(static_cast<uint32_t>(records[i].bytes.size() / kSectionSector));
    }
    WriteRow(writer, keys);
    WriteRow(writer, classKeys);
    WriteRow(writer, sectors);
    WriteRow(writer, packNumbers);
    writer.WriteU32(static_cast<uint32_t>(section.packs.size()));
    writer.WriteBytes(packRecords.data(), packRecords.size());
    writer.WriteU32(0);
    for (int i = 0; i < 3; ++i)
        writer.WriteU32(0);
    // The table must fill whole sectors, because the descriptor gives its size in sectors.
    PadToSector(table);
    const uint64_t tableFirst = out.size() / kSectionSector;
    out.insert(out.end(), table.begin(), table.end());
    if (out.size() > kMaxSectionFileBytes) {
        error = "the file would pass 4 GB";
        return false;
    }
    constexpr size_t kDescriptor = BigFileHeader::kStreamDescriptorOffset;
    PutWord(out, kDescriptor, static_cast<uint32_t>(table.size() / kSectionSector));
    PutWord(out, kDescriptor + 4, static_cast<uint32_t>(tableFirst));
    PutWord(out, kDescriptor + 8, static_cast<uint32_t>(packsFirst));
    PutWord(out, kDescriptor + 12, static_cast<uint32_t>(packsEnd - packsFirst));
    PutWord(out, kDescriptor + 16, workSectors);
    bytes = std::move(out);
    return true;
}
