/*
 * Walks the streamed section from the header's descriptor to the pack table, and from there to
 * each payload record in pack order. Positions are compared with the file's whole sectors before
 * anything is read from them, and each record's own header must then agree with the table. Text is
 * appended as the walk goes, so after a failure out keeps what was listed up to that point.
 */
#include "tools/bigfile/StreamSectionLister.h"

#include "engine/io/BigFileHeaders_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Globals.h"
#include "engine/io/StreamPackTable.h"

#include <cstdio>

namespace {

constexpr uint32_t kListedSector = BigFileHeader::kSectorBytes;

// Formats with up to three unsigned values. Callers with fewer pass 0, as printf ignores arguments
// that the format does not use. Longer text is cut at 159 characters.
std::string Line(const char* format, uint32_t a, uint32_t b, uint32_t c)
{
    char text[160];
    std::snprintf(text, sizeof(text), format, a, b, c);
    return text;
}

// One payload record: "Class Name  sectors, payload bytes [packed in n]".
bool ListRecord(const uint8_t* record, size_t bytes, NameKey_Z key, const StreamSectionLister::NameOf& nameOf,
                std::string& out)
{
    ByteReader reader(record, bytes);
    const BigFileObjectHeader object = ReadBigFileObjectHeader(reader);
    // The name key in the record must equal the table's, which catches a table that points at some
    // other valid record.
    if (reader.Failed() || FindBigFileObjectFault(object, bytes) || object.nameKey != key)
        return false;
    out += "    " + nameOf(object.classKey) + " " + (key == StreamPackTable::kNoName ? "(unnamed)" : nameOf(key));
    out += Line("  %u sectors, payload %u bytes", static_cast<uint32_t>(bytes / kListedSector), object.unpackedSize, 0);
    out += object.IsPacked() ? Line(" packed in %u\n", object.packedSize, 0, 0) : "\n";
    return true;
}

} // namespace

bool StreamSectionLister::List(const uint8_t* bytes, size_t size, const BigFileHeader& header, const NameOf& nameOf,
                               std::string& out, std::string& error)
{
    const uint32_t* descriptor = header.streamDescriptor;
    if (descriptor[0] == 0)
        return true;
    // A partial sector at the end of the file is not counted.
    const uint64_t fileSectors = size / kListedSector;
    // The sum is made in 64 bits, since two large 32-bit words could wrap round and seem to fit.
    if (descriptor[1] == 0 || uint64_t{descriptor[1]} + descriptor[0] > fileSectors) {
        error = ">? the pack table lies outside the file";
        return false;
    }
    out += Line("streamed section: table at sector %u (%u sectors), unpack buffer %u sectors\n", descriptor[1],
                descriptor[0], descriptor[4]);
    StreamPackTable table;
    ByteReader cursor(bytes + size_t{descriptor[1]} * kListedSector, size_t{descriptor[0]} * kListedSector);
    // The reader's refusal goes to the log; the listing reports it itself.
    const uint32_t savedFlags = gData.debugFlags[0];
    gData.debugFlags[0] |= kDebugFlagDisableConsole;
    const bool read = table.Read(cursor, "bigfile");
    // The flags are put back before the result is looked at, so both outcomes restore the console
    // setting.
    gData.debugFlags[0] = savedFlags;
    if (!read) {
        error = ">? the pack table does not hold together";
        return false;
    }
    for (uint32_t p = 0; p < table.GetPackCount(); ++p) {
        const StreamPack& pack = table.packs[p];
        out += Line("pack %u: sector %u, %u objects\n", p, pack.firstSector, pack.objectCount);
        uint64_t sector = pack.firstSector;
        for (uint32_t i = 0; i < pack.objectCount; ++i) {
            const uint32_t object = table.ObjectOfPack(pack, i);
            const uint32_t sectors = table.sectorCounts[object];
            // The range test comes first and keeps ListRecord from being given bytes past the end
            // of the file.
            if (sector + sectors > fileSectors ||
                !ListRecord(bytes + sector * kListedSector, size_t{sectors} * kListedSector, table.nameKeys[object], nameOf, out)) {
                error = Line(">? object %u of pack %u is not where the table puts it", i, p, 0);
                return false;
            }
            sector += sectors;
        }
    }
    return true;
}
