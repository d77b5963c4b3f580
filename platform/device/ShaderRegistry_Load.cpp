/*
 * Brings a declared program to a device program, from its cache file when that still matches and
 * otherwise by preprocessing and compiling its source. LoadLocked is the way in: its caller holds
 * the program's load lock, and it adds loadSerial around the work on the shared source files and
 * the device. CompileShaderDecl chooses between the two paths, and CompileFromSource also writes
 * the new cache file. One ShaderCacheRecord passes through these steps with the byte code, the
 * profile and the dependency list; the last two are copied to the program at the end of either
 * path. A failed compilation marks the program, and later loads then return false at once.
 */
#include "platform/device/ShaderRegistry.h"

#include "engine/kernel/Log_Z.h"
#include "engine/kernel/PlatformFile.h"
#include "platform/host/gfx/GfxShaderPreprocessor.h"

#include <cstring>
#include <vector>

namespace {

// The macros of a compilation: every flag of the flag text, then "_PC".
std::vector<std::string> ShaderMacros(const char* flagText)
{
    // "bEnvmap#bSpecular#" gives the macros "bEnvmap", "bSpecular" and "_PC"; an empty text gives
    // "_PC" alone.
    std::vector<std::string> macros;
    const char* p = flagText;
    // Each flag is ended by its "#", so characters after the last one would not become a macro.
    while (const char* end = std::strchr(p, '#')) {
        if (end > p)
            macros.emplace_back(p, end);
        p = end + 1;
    }
    macros.emplace_back("_PC");
    return macros;
}

// Stage and entry point come from the declaration on both paths; only the text differs, being read
// from the cache or fresh from the preprocessor.
host::GfxProgramCode ProgramCodeOf(const ShaderDecl_Z& program, std::string text)
{
    host::GfxProgramCode code;
    code.stage = program.Stage();
    code.entryPoint = program.entryPoint;
    code.text = std::move(text);
    return code;
}

// Sets missing only when the file cannot be opened, which lets the caller pass over an absent file
// in silence but log one that is too large or cut short.
bool ReadWholeCacheFile(const std::string& path, uint64_t limit, std::vector<uint8_t>& bytes, bool& missing)
{
    PlatformFile& platform = GetPlatformFile();
    PlatformFileRecord file;
    missing = false;
    if (!platform.Open(file, path.c_str(), kFileRead)) {
        missing = true;
        return false;
    }
    const uint64_t size = platform.GetSize(file);
    // Checked before the buffer is sized, so a damaged or foreign file cannot ask for a huge
    // allocation; the limit also keeps the size within the 32 bits that Read takes.
    bool ok = size <= limit;
    if (ok) {
        bytes.resize(static_cast<size_t>(size));
        ok = platform.Read(file, bytes.data(), static_cast<uint32_t>(size)) == size;
    }
    platform.Close(file);
    return ok;
}

} // namespace

bool ShaderRegistry::LoadLocked(const ShaderTarget& target, ShaderDecl_Z& program, bool* compiled)
{
    // Cleared first, so that the early returns below report no compilation.
    if (compiled != nullptr)
        *compiled = false;
    if (program.deviceShader != nullptr)
        return true;        // another thread loaded it first
    // A missing device returns false without marking the program as failed, so the load can be
    // tried again once there is one.
    if (program.failed || target.device == nullptr)
        return false;
    ShaderCacheRecord record;
    std::unique_ptr<host::GfxProgram> made;
    {
        // The draw path and the compile thread load different programs at the same time: the source
        // files' caches and the device's program creation take one load at a time.
        const std::lock_guard<std::mutex> serial(loadSerial);
        const bool ok = CompileShaderDecl(target, program, record, made);
        // Read while loadSerial is still held; after its release another program's load could
        // already have changed the shared flag.
        if (compiled != nullptr)
            *compiled = compiledFromSource.load();
        if (!ok)
            return false;
    }
    // The device program is handed over only after everything else succeeded, because a non-null
    // deviceShader is what other callers take as loaded. The constants are bound after it is in
    // place.
    program.deviceShader = std::move(made);
    program.BindConstants();
    return true;
}

bool ShaderRegistry::CompileShaderDecl(const ShaderTarget& target, ShaderDecl_Z& program, ShaderCacheRecord& record,
                                       std::unique_ptr<host::GfxProgram>& made)
{
    // The order matters: the key is checked only on a record that was read and parsed. Either
    // failure leads to compilation, not to an error.
    bool needsCompiling = !ReadShaderCache(program.cacheName, record) || !CheckShaderCacheKey(record, target.adapterKey);
    if (!needsCompiling) {
        std::string log;
        // The byte code is stored without a terminator, so the string is built from pointer and
        // count.
        const std::string text(reinterpret_cast<const char*>(record.byteCode.GetArray()), record.byteCode.GetCount());
        if (target.device->CreateProgram(ProgramCodeOf(program, text), made, log) != host::GfxResult::Ok) {
            // A driver that refuses a valid cache file would otherwise fail this program at every
            // use; its source is compiled again and the file replaced.
            LogF(kLogChannel, 0, ">? Shader cache %s refused by the device, compiled again: %s", program.cacheName,
                 log.c_str());
            // Drops the bytes, key and dependencies of the refused file, so that the compilation
            // below fills an empty record.
            record = ShaderCacheRecord{};
            needsCompiling = true;
        }
    }
    compiledFromSource.store(needsCompiling);
    if (needsCompiling && !CompileFromSource(target, program, record, made))
        return false;
    // After a compilation whose cache file could not be written the list is empty, and the
    // program's list becomes empty with it. The memcpy requires ShaderDependency to stay trivially
    // copyable.
    program.dependencies.SetCount(record.dependencies.GetCount(), true);
    if (record.dependencies.GetCount() > 0)
        std::memcpy(program.dependencies.GetArray(), record.dependencies.GetArray(),
                    record.dependencies.GetCount() * sizeof(ShaderDependency));
    std::memcpy(program.profile, record.profile, sizeof program.profile);
    // The profile may come from a cache file, whose bytes need not end with a terminator.
    program.profile[sizeof program.profile - 1] = '\0';
    return true;
}

// Tries the enabled profiles in list order and keeps the first that passes both the preprocessor
// and the device. On failure it marks the program as failed and gives back no device program.
bool ShaderRegistry::CompileFromSource(const ShaderTarget& target, ShaderDecl_Z& program, ShaderCacheRecord& record,
                                       std::unique_ptr<host::GfxProgram>& made)
{
    const bool pixel = program.Stage() == host::GfxProgramStage::Pixel;
    const DynArray_Z<ShaderProfile, 8>* profiles = pixel ? target.pixelProfiles : target.vertexProfiles;
    program.compileOptions = ShaderCompileOptions(program.Stage(), program.flagText);
    const std::vector<std::string> macros = ShaderMacros(program.flagText);
    // Includes are read through the same file object that later collects the dependencies. Its
    // caches are shared, which is why this runs under loadSerial.
    const auto loader = [this](const std::string& name, std::string& text) { return files.ReadFile(name, text); };
    std::string text;
    bool compiled = false;
    // A null list, an empty one or one with every profile disabled skips all attempts and ends in
    // the failure branch below.
    for (uint32_t i = 0; profiles != nullptr && i < profiles->GetCount() && !compiled; ++i) {
        const ShaderProfile& profile = (*profiles)[i];
        if (profile.enabled == 0)
            continue;
        // Cleared for each attempt, or a short name would keep the tail of a longer one tried
        // before it: "ab" over "wxyz" would read "abyz". The name may fill its 8 bytes without a
        // terminator, hence strnlen.
        std::memset(program.profile, 0, sizeof program.profile);
        std::memcpy(program.profile, profile.name, strnlen(profile.name, sizeof profile.name));
        host::GfxShaderPreprocessor::Output out;
        std::string log;
        if (host::GfxShaderPreprocessor::Run(program.sourceName, macros, loader, out) != host::GfxResult::Ok) {
            log = out.error;
        } else if (target.device->CreateProgram(ProgramCodeOf(program, out.text), made, log) == host::GfxResult::Ok) {
            text = std::move(out.text);
            compiled = true;
            break;
        }
        // Reached only when this profile did not work, with the message of whichever step refused
        // it; the loop then goes on to the next one.
        LogF(kLogChannel, 0, ">? Shader %s(%s) %s: %s", program.sourceName, program.entryPoint, program.profile,
             log.c_str());
    }
    // A text too long for the record's array counts as a failure even though the device accepted
    // it, so the program made from it is dropped.
    if (!compiled || text.size() > DynArray_Z<uint8_t, 32>::kMaxCount) {
        LogF(kLogChannel, 0, ">? Shader %s(%s) failed", program.sourceName, program.entryPoint);
        made.reset();
        program.failed = true;
        return false;
    }
    record.byteCode.SetCount(static_cast<uint32_t>(text.size()), false);
    std::memcpy(record.byteCode.GetArray(), text.data(), text.size());
    std::memcpy(record.profile, program.profile, sizeof record.profile);
    std::string error;
    // Only a refusal, which comes from collecting the dependencies, fails the program. When just
    // the file could not be written, the compiled program is used all the same.
    if (WriteShaderCache(record, target.adapterKey, program.sourceName, program.cacheName, error) ==
        CacheWrite::Refused) {
        LogF(kLogChannel, 0, ">? Shader %s(%s) refused: %s", program.sourceName, program.entryPoint, error.c_str());
        made.reset();
        program.failed = true;
        return false;
    }
    return true;
}

bool ShaderRegistry::ReadShaderCache(const char* cacheName, ShaderCacheRecord& record)
{
    if (cacheFolder.empty())
        return false;
    const std::string path = cacheFolder + cacheName;
    std::vector<uint8_t> bytes;
    bool missing = false;
    if (!ReadWholeCacheFile(path, kMaxCacheFileBytes, bytes, missing)) {
        if (!missing)
            LogF(kLogChannel, 0, ">? Shader cache %s cannot be read", path.c_str());
        return false;
    }
    const ShaderCacheStatus status = ParseShaderCache(bytes.data(), bytes.size(), record);
    if (status != ShaderCacheStatus::Ok) {
        // A file of another format version is simply replaced by the compilation that follows, so
        // it gives no log line.
        if (status != ShaderCacheStatus::WrongVersion)
            LogF(kLogChannel, 0, ">? Shader cache %s: %s", path.c_str(), ShaderCacheStatusText(status));
        return false;
    }
    // The key check then compares the stored sum with the files as they are now.
    for (ShaderDependency& d : record.dependencies) {
        // Only the stamps are renewed, while record.key keeps the sum from the time of writing. A
        // changed include therefore shows up as a key that no longer matches.
        const ShaderStamp now = files.GetStamp(d.name);
        d.stampLow = now.low;
        d.stampHigh = now.high;
    }
    return true;
}

ShaderRegistry::CacheWrite ShaderRegistry::WriteShaderCache(ShaderCacheRecord& record, uint32_t adapterKey,
                                                            const char* source, const char* cacheName,
                                                            std::string& error)
{
    record.key = adapterKey;
    if (!files.CollectDependencies(source, record.dependencies, error))
        return CacheWrite::Refused;
    // The list has to be complete before it is summed. With an adapter key of 100 and stamps that
    // sum to 25 the file stores 125, so a change of adapter or of a source file shows in the same
    // number.
    record.key += SumShaderStamps(record.dependencies);
    PlatformFile& platform = GetPlatformFile();
    const std::string path = cacheFolder + cacheName;
    const std::string temporary = path + ".tmp";
    std::vector<uint8_t> bytes;
    SerializeShaderCache(record, bytes);
    PlatformFileRecord file;
    // The empty folder is tested first; otherwise the path would be a bare file name and the file
    // would land in the working directory.
    bool written = !cacheFolder.empty() && platform.MakeDirectory(cacheFolder.c_str()) &&
                   platform.Open(file, temporary.c_str(), kFileWrite | kFileCreate | kFileTruncate);
    if (written) {
        written = platform.Write(file, bytes.data(), static_cast<uint32_t>(bytes.size())) == bytes.size();
        // Close stands first in the expression so that the file is closed even when the write
        // failed.
        written = platform.Close(file) && written;
        // The file gets its final name only after a complete write and close, so a write that
        // breaks off does not leave a partial file under the name ReadShaderCache opens.
        written = written && platform.Rename(temporary.c_str(), path.c_str());
    }
    if (!written) {
        // Without its file the program keeps no dependency list, so every reload request
        // releases it and it is tried again.
        record.dependencies.Clear();
        return CacheWrite::NotWritten;
    }
    return CacheWrite::Written;
}
