/*
 * Turns a data file's name into the host path of an up-to-date mirror copy. The name is resolved
 * first and stored in outPath, which changes again only after every later step has succeeded, so
 * each early return leaves the resolved name there. The source's time stamp decides whether
 * CopyFile runs at all; a matching mirror costs only the lookups.
 */
#include "engine/io/MirrorFile.h"

#include "engine/kernel/DbPath.h"
#include "engine/kernel/File_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/PlatformFile.h"

#include <memory>

namespace {

constexpr uint32_t kCopyStep = 0x20000;

bool MirroringDisabled()
{
    return (gData.debugFlags[0] & kDebugFlagNoMirroring) != 0 || (gData.popupMasks[0] & kPopupMaskNoMirroring) != 0;
}

// The mirror's file name: the source's folder, name and extension flattened into one name.
std::string FlatMirrorName(const PathParts& source)
{
    std::string flat = source.folder + source.name + source.extension;
    for (char& c : flat) {
        if (DbPath::IsSeparator(c))
            c = '#';
    }
    return flat;
}

std::string ParentFolder(const std::string& hostPath)
{
    const size_t slash = hostPath.rfind('/');
    // "out/mirror/a.bin" gives "out/mirror"; a path with no slash, or only a leading one, gives an
    // empty string.
    return slash == std::string::npos || slash == 0 ? std::string() : hostPath.substr(0, slash);
}

bool CopyFile(PlatformFile& files, const std::string& sourceHost, const std::string& targetHost)
{
    File_Z source(files);
    File_Z target(files);
    if (!source.Open(0, kFileRead | kFileNoPreload, sourceHost.c_str()))
        return false;
    if (!target.Open(0, kFileWrite | kFileCreate | kFileTruncate, targetHost.c_str()))
        return false;
    const std::unique_ptr<uint8_t[]> step = std::make_unique<uint8_t[]>(kCopyStep);
    uint32_t left = source.GetSize();
    while (left > 0) {
        // The last step is the remainder: 300,000 bytes go as 131,072, 131,072 and 37,856. An
        // empty source skips the loop and still succeeds, leaving an empty target.
        const uint32_t count = left < kCopyStep ? left : kCopyStep;
        if (!source.Read(count, step.get()) || !target.Write(step.get(), count))
            return false;
        left -= count;
    }
    return true;
}

} // namespace

bool MirrorFile(const char* name, std::string& outPath, PlatformFile& files)
{
    outPath = DbPath::ResolveDBPath(name, gData.paths[kPathDbRoot]);
    if (MirroringDisabled())
        return false;
    const PathParts parts = DbPath::SplitPath(outPath);
    const std::string mirrorFolder = gData.paths[kPathMirror];
    if ((!parts.folder.empty() && parts.folder.front() == '.') || mirrorFolder.empty())
        return false;
    std::string sourceHost;
    if (!DbPath::FindHostPath(files, outPath, sourceHost))
        return false;
    const uint64_t sourceTime = files.GetFileTime(sourceHost.c_str());
    if (sourceTime == kUnknownFileTime)
        return false;
    std::string mirrorHost;
    if (!DbPath::MakeOutputPath(mirrorFolder + "\\" + FlatMirrorName(parts), gData.paths[kPathOutput], mirrorHost))
        return false;
    // The source's time is known by now, so a mirror whose time is unknown never matches and is
    // copied again.
    if (files.GetFileTime(mirrorHost.c_str()) != sourceTime) {
        // Written beside the mirror and renamed into place, so that a failed copy never looks fresh.
        const std::string temporary = mirrorHost + ".tmp";
        files.MakeDirectory(ParentFolder(mirrorHost).c_str());
        // The order matters: a failed copy skips the rename, and the time that the next call
        // compares is set last, on the finished mirror.
        if (!CopyFile(files, sourceHost, temporary) || !files.Rename(temporary.c_str(), mirrorHost.c_str()) ||
            !files.SetFileTime(mirrorHost.c_str(), sourceTime))
            return false;
    }
    outPath = mirrorHost;
    return true;
}
