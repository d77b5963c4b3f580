#include "engine/io/BigFileHeaders_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/DbPath.h"
#include "engine/kernel/File_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/kernel/PlatformFile.h"
#include "engine/io/StreamPackTable.h"
#include "engine/io/UnPack_Z.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kDumpSector = BigFileHeader::kSectorBytes;

// Numbers the dump files over the program's run.
uint32_t dumpCounter = 0;

// Written beside the target and renamed into place; only inside the output folder.
void WriteDump(const char* prefix, uint32_t number, const uint8_t* bytes, uint32_t count)
{
    char name[32];
    std::snprintf(name, sizeof(name), "%s%u", prefix, number);
    std::string hostPath;
    if (!DbPath::MakeOutputPath(name, gData.paths[kPathOutput], hostPath))
        return;
    PlatformFile& files = GetPlatformFile();
    const std::string temporary = hostPath + ".tmp";
    {
        File_Z out(files);
        if (!out.Open(0, kFileWrite | kFileCreate | kFileTruncate, temporary.c_str()) || !out.Write(bytes, count))
            return;
    }
    files.Rename(temporary.c_str(), hostPath.c_str());
}

// The stored and the unpacked payload of the object record at the start of bytes.
void DumpRecord(const std::vector<uint8_t>& bytes)
{
    ByteReader reader(bytes.data(), bytes.size());
    const BigFileObjectHeader header = ReadBigFileObjectHeader(reader);
    if (reader.Failed() || FindBigFileObjectFault(header, bytes.size()))
        return;
    const uint8_t* stored = bytes.data() + BigFileObjectHeader::kBytes + header.keySize;
    const uint32_t number = dumpCounter++;
    WriteDump("PACK", number, stored, header.StoredPayloadSize());
    if (!header.IsPacked()) {
        WriteDump("FILE", number, stored, header.unpackedSize);
        return;
    }
    const size_t room = bytes.size() / kDumpSector * StreamPackTable::kDumpBytesPerSector;
    const std::unique_ptr<uint8_t[]> unpacked = std::make_unique<uint8_t[]>(room);
    UnPack_Z unpack;
    if (unpack.Unpack(stored, header.packedSize, unpacked.get(), room) == LzStatus::Ok)
        WriteDump("FILE", number, unpacked.get(), unpack.UnpackedSize());
}

} // namespace

void StreamPackTable::DumpUnnamed(const char* fileName) const
{
    File_Z file;
    if (!fileName || !file.Open(0, kFileRead | kFileNoPreload, fileName))
        return;
    for (const StreamPack& pack : packs) {
        uint64_t sector = pack.firstSector;
        for (uint32_t i = 0; i < pack.objectCount; ++i) {
            const uint32_t object = ObjectOfPack(pack, i);
            const uint32_t sectors = sectorCounts[object];
            if (nameKeys[object] == kNoName && (sector + sectors) * kDumpSector <= file.GetSize()) {
                std::vector<uint8_t> bytes(size_t{sectors} * kDumpSector);
                if (file.SeekFromStart(static_cast<uint32_t>(sector * kDumpSector)) &&
                    file.Read(static_cast<uint32_t>(bytes.size()), bytes.data()))
                    DumpRecord(bytes);
            }
            sector += sectors;
        }
    }
    LogF(kLogChannel, 0, ">! unnamed streamed objects of %s dumped", fileName);
}
