/*
 * Lists a big file in two walks over its blocks, after the header has been read and checked. The
 * first walk only adds up block sizes to find where the name table may start; the second prints
 * the objects, looking up their names in that table. Key and payload bytes are stepped over, not
 * decoded. The streamed section comes last and uses the same name lookup. Text goes to out as it
 * is made, so a fault leaves the lines before it in place.
 */
#include "tools/bigfile/BigFileLister.h"

#include "engine/io/BigFileHeaders_Z.h"
#include "engine/kernel/ByteReader.h"
#include "tools/bigfile/BigFileWriter.h"
#include "tools/bigfile/StreamSectionLister.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>

namespace {

using NameTable = std::map<NameKey_Z, std::string>;

// The text is cut at 511 characters, so names of free length are joined with + in List instead of
// passing through here.
[[gnu::format(printf, 1, 2)]] std::string Format(const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return text;
}

// The writer's name table, when the bytes after the last block hold one; a damaged table is ignored.
NameTable ReadNameTable(const uint8_t* bytes, size_t size)
{
    NameTable names;
    ByteReader reader(bytes, size);
    // Without the magic the map stays empty, and NameOf then prints keys in place of names.
    if (reader.ReadU32() != BigFileWriter::kNameTableMagic)
        return names;
    const uint32_t count = reader.ReadU32();
    // The count comes from the file, so the loop also ends at the first failed read; a huge count
    // cannot keep it running past the data.
    for (uint32_t i = 0; i < count && !reader.Failed(); ++i) {
        const NameKey_Z key = reader.ReadU32();
        const uint32_t length = reader.ReadU32();
        const uint8_t* text = reader.ReadSpan(length);
        if (text)
            names.emplace(key, std::string(reinterpret_cast<const char*>(text), length));
    }
    return reader.Failed() ? NameTable{} : names;
}

std::string NameOf(const NameTable& names, NameKey_Z key)
{
    const auto it = names.find(key);
    // A key of 0x1A2B without a name prints as #00001A2B.
    return it != names.end() ? it->second : Format("#%08X", key);
}

std::string VersionOf(const BigFileHeader& header)
{
    // strnlen stops at the field's end, so a text that fills it without a closing zero is still
    // read within bounds.
    return std::string(header.versionText, strnlen(header.versionText, sizeof(header.versionText)));
}

} // namespace

bool BigFileLister::List(const uint8_t* bytes, size_t size, std::string& out, std::string& error)
{
    BigFileHeader header;
    if (!ReadBigFileHeader(bytes, size, header)) {
        error = ">? the file is shorter than its 2,048-byte header";
        return false;
    }
    if (const char* fault = FindBigFileHeaderFault(header, size)) {
        error = std::string(">? ") + fault;
        return false;
    }
    out += "version: " + VersionOf(header) + "\n";
    out += Format("flags: 0x%X, blocks: %u, buffers: %u %u\n", header.flags, header.blockCount, header.bufferSizes[0],
                  header.bufferSizes[1]);
    size_t offset = BigFileHeader::kBytes;
    for (uint32_t b = 0; b < header.blockCount; ++b)
        offset += BigFileHeader::ReadBytesOf(header.blocks[b]);
    // offset must not be past size here, because size - offset is unsigned and would wrap.
    const NameTable names = ReadNameTable(bytes + offset, size - offset);

    offset = BigFileHeader::kBytes;
    for (uint32_t b = 0; b < header.blockCount; ++b) {
        const BigFileBlockRecord& block = header.blocks[b];
        const uint32_t blockBytes = BigFileHeader::ReadBytesOf(block);
        out += Format("block %u: %u objects, %u bytes, unpack area %u\n", b, block.objectCount, block.size,
                      header.IsPreallocated() ? block.dataOffset : 0);
        size_t cursor = 0;
        for (uint32_t i = 0; i < block.objectCount; ++i) {
            // The reader covers just the rest of this block, so an object header cannot be taken
            // from the next one.
            ByteReader reader(bytes + offset + cursor, blockBytes - cursor);
            const BigFileObjectHeader object = ReadBigFileObjectHeader(reader);
            // The failed read is tested first, so the sizes of a half-read header are not judged.
            const char* fault = reader.Failed() ? "object header past the end of the block"
                                                : FindBigFileObjectFault(object, blockBytes - cursor);
            if (fault) {
                error = Format(">? %s (block %u, byte %zu)", fault, b, cursor);
                return false;
            }
            out += "  " + NameOf(names, object.classKey) + " " + NameOf(names, object.nameKey);
            out += Format("  key %u bytes, payload %u bytes", object.keySize, object.unpackedSize);
            out += object.IsPacked() ? Format(" packed in %u\n", object.packedSize) : "\n";
            cursor += BigFileObjectHeader::kBytes + object.bytesAfter;
        }
        offset += blockBytes;
    }
    return StreamSectionLister::List(bytes, size, header, [&](NameKey_Z key) { return NameOf(names, key); }, out, error);
}
