/*
 * Turns a source name, an entry point and flag strings into program records that are found again
 * by variant key, and gives callers the loading and releasing of those records. A declaration is
 * checked and normalised in a temporary first; its key then finds a known record through the table
 * of its stage or adds a new one. The tables hold indexes into the paged records, so records may
 * be appended at any time but have to be destroyed together with the table entries. Loads take the
 * program's load lock here and go on in LoadLocked, which expects that lock to be held.
 */
#include "platform/device/ShaderRegistry.h"

#include "engine/kernel/Log_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "platform/device/ShaderFlags.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// The source's file name without its folder and extension, as the cache name starts with it.
std::string_view BareSourceName(std::string_view source)
{
    // Both kinds of slash count as separators, and only the last dot is cut: "fx/water.low.fx"
    // gives "water.low". A name without a folder or a dot passes through unchanged.
    const size_t slash = source.find_last_of("/\\");
    if (slash != std::string_view::npos)
        source.remove_prefix(slash + 1);
    const size_t dot = source.rfind('.');
    return dot == std::string_view::npos ? source : source.substr(0, dot);
}

// The strict comparison leaves one byte for the terminator: a field of 64 bytes takes at most 63
// characters. Null is refused here, so the strlen and memcpy calls after the check need no test of
// their own.
bool FitsShaderField(const char* text, size_t bytes)
{
    return text != nullptr && std::strlen(text) < bytes;
}

// Either name may be null, since a null name is itself a ground for refusal; it is printed as
// nothing, which gives for example ">? Shader (main) refused: ...".
std::string FormatShaderRefusal(const char* source, const char* entryPoint, const char* reason)
{
    std::string line = ">? Shader ";
    line += source != nullptr ? source : "";
    line += '(';
    line += entryPoint != nullptr ? entryPoint : "";
    line += ") refused: ";
    line += reason;
    return line;
}

} // namespace

void ShaderRegistry::SetFolders(const std::string& sourceFolder, const std::string& newCacheFolder)
{
    files.SetFolder(sourceFolder);
    cacheFolder = newCacheFolder;
    // Cache paths are made by plain concatenation of folder and name, so the slash has to be
    // there. An empty folder stays empty, because that is how the cache code recognises that no
    // cache is wanted.
    if (!cacheFolder.empty() && cacheFolder.back() != '/')
        cacheFolder += '/';
}

uint32_t ShaderRegistry::AdapterKey(const AdapterIdentifier& identifier)
{
    // Adding the record version to the block key makes the files of another format version fail
    // the key check too, on the same adapter. The sum is unsigned and may wrap.
    return ComputeBlockKey(static_cast<uint32_t>(identifier.deviceIdentifier.size()),
                           identifier.deviceIdentifier.data()) +
           ShaderCacheRecord::kVersion;
}

PShaderDecl_Z* ShaderRegistry::DeclarePixelShader(const ShaderTarget& target, const char* source,
                                                  const char* entryPoint, std::span<const char* const> flags)
{
    // Pixel and vertex programs have their own table and extension, so a pixel and a vertex
    // variant with equal keys neither share a record nor overwrite each other's cache file.
    return Declare(target, pixels, pixelTable, source, entryPoint, flags, ".psc");
}

VShaderDecl_Z* ShaderRegistry::DeclareVertexShader(const ShaderTarget& target, const char* source,
                                                   const char* entryPoint, std::span<const char* const> flags)
{
    return Declare(target, vertices, vertexTable, source, entryPoint, flags, ".vsc");
}

PShaderDecl_Z* ShaderRegistry::DeclarePixelRecord(const char* source, const char* entryPoint,
                                                  std::span<const char* const> flags, bool& compileAtOnce,
                                                  std::string& refusal)
{
    return DeclareRecord(pixels, pixelTable, source, entryPoint, flags, ".psc", compileAtOnce, refusal);
}

VShaderDecl_Z* ShaderRegistry::DeclareVertexRecord(const char* source, const char* entryPoint,
                                                   std::span<const char* const> flags, bool& compileAtOnce,
                                                   std::string& refusal)
{
    return DeclareRecord(vertices, vertexTable, source, entryPoint, flags, ".vsc", compileAtOnce, refusal);
}

template <class Decl, uint32_t PageSize>
Decl* ShaderRegistry::Declare(const ShaderTarget& target, PagedRecords<Decl, PageSize>& records, HashTable_Z& table,
                              const char* source, const char* entryPoint, std::span<const char* const> flags,
                              const char* extension)
{
    bool compileAtOnce = false;
    std::string refusal;
    Decl* program = DeclareRecord(records, table, source, entryPoint, flags, extension, compileAtOnce, refusal);
    if (program == nullptr) {
        LogF(kLogChannel, 0, "%s", refusal.c_str());
        return nullptr;
    }
    // A known variant comes through here as well: when it is already loaded the load returns true
    // at once, and when it failed before the caller gets null again.
    if (compileAtOnce && !Load(target, *program))
        return nullptr;
    return program;
}

template <class Decl, uint32_t PageSize>
Decl* ShaderRegistry::DeclareRecord(PagedRecords<Decl, PageSize>& records, HashTable_Z& table, const char* source,
                                    const char* entryPoint, std::span<const char* const> flags,
                                    const char* extension, bool& compileAtOnce, std::string& refusal)
{
    // Set before the first refusal can return, so that the caller finds a defined value on every
    // path.
    compileAtOnce = false;
    // Texts that do not fit the record's fields would be cut into another variant's name.
    if (!FitsShaderField(source, ShaderDecl_Z::kSourceNameBytes) || !FitsShaderField(entryPoint, ShaderDecl_Z::kEntryPointBytes) ||
        !IsShaderFileName(source, std::strlen(source))) {
        refusal = FormatShaderRefusal(source, entryPoint, "source or entry point name too long");
        return nullptr;
    }
    // All texts are built in a temporary, so a refused declaration leaves neither a record nor a
    // table entry behind, and a repeated one costs no new record.
    Decl temporary;
    std::memcpy(temporary.sourceName, source, std::strlen(source) + 1);
    std::memcpy(temporary.entryPoint, entryPoint, std::strlen(entryPoint) + 1);
    const std::string_view bare = BareSourceName(source);
    // Source "fx/water.fx" with entry point "main" starts the name as "water#main#". This has to
    // come before NormalizeShaderFlags, which appends the variant key to it; the extension goes on
    // last.
    std::snprintf(temporary.cacheName, sizeof temporary.cacheName, "%.*s#%s#", static_cast<int>(bare.size()),
                  bare.data(), entryPoint);
    const ShaderFlagStatus status = NormalizeShaderFlags(temporary, flags, compileAtOnce);
    if (status != ShaderFlagStatus::Ok) {
        refusal = FormatShaderRefusal(source, entryPoint, ShaderFlagStatusText(status));
        return nullptr;
    }
    // The size given to strncat does not count the terminator, hence the 1 taken off the space
    // that is left.
    std::strncat(temporary.cacheName, extension, sizeof temporary.cacheName - std::strlen(temporary.cacheName) - 1);
    bool inserted = false;
    // The value stored for a new key is the current record count, which is the index the Add below
    // will use. Nothing may add a record between the two steps: with 5 records present the entry
    // holds 5 and the new record becomes records[5].
    HashTable_Z::Entry* entry = table.Insert(temporary.variantKey, records.Count(), inserted);
    if (!inserted)
        return &records[entry->value];
    Decl* program = &records.Add();
    // The record is filled field by field because its load lock is a mutex and cannot be copied.
    // Its loading state keeps the values a new record starts with.
    std::memcpy(program->flagText, temporary.flagText, sizeof program->flagText);
    std::memcpy(program->entryPoint, temporary.entryPoint, sizeof program->entryPoint);
    std::memcpy(program->sourceName, temporary.sourceName, sizeof program->sourceName);
    std::memcpy(program->cacheName, temporary.cacheName, sizeof program->cacheName);
    program->variantKey = temporary.variantKey;
    return program;
}

// Takes only what identifies the declaration. The device program, the dependencies and the failed
// mark stay behind, so a copy made from this text has to be loaded by itself.
ShaderRecordText ShaderRegistry::TextOf(const ShaderDecl_Z& program)
{
    ShaderRecordText text;
    std::memcpy(text.flagText, program.flagText, sizeof text.flagText);
    std::memcpy(text.entryPoint, program.entryPoint, sizeof text.entryPoint);
    std::memcpy(text.sourceName, program.sourceName, sizeof text.sourceName);
    std::memcpy(text.cacheName, program.cacheName, sizeof text.cacheName);
    text.variantKey = program.variantKey;
    return text;
}

void ShaderRegistry::AppendPixelRecords(std::span<const ShaderRecordText> texts)
{
    AppendRecords(pixels, texts);
}

void ShaderRegistry::AppendVertexRecords(std::span<const ShaderRecordText> texts)
{
    AppendRecords(vertices, texts);
}

// No table is asked or changed here, so two equal texts give two records. Indexes already stored
// in the tables stay valid, because records are only added at the end.
template <class Decl, uint32_t PageSize>
void ShaderRegistry::AppendRecords(PagedRecords<Decl, PageSize>& records, std::span<const ShaderRecordText> texts)
{
    for (const ShaderRecordText& text : texts) {
        Decl& program = records.Add();
        std::memcpy(program.flagText, text.flagText, sizeof program.flagText);
        std::memcpy(program.entryPoint, text.entryPoint, sizeof program.entryPoint);
        std::memcpy(program.sourceName, text.sourceName, sizeof program.sourceName);
        std::memcpy(program.cacheName, text.cacheName, sizeof program.cacheName);
        program.variantKey = text.variantKey;
    }
}

bool ShaderRegistry::LoadPixelShader(const ShaderTarget& target, PShaderDecl_Z& program)
{
    return Load(target, program);
}

bool ShaderRegistry::LoadVertexShader(const ShaderTarget& target, VShaderDecl_Z& program)
{
    return Load(target, program);
}

PShaderDecl_Z* ShaderRegistry::GetLoadedPixelShader(const ShaderTarget& target, PShaderDecl_Z* program)
{
    return GetLoaded(target, program);
}

VShaderDecl_Z* ShaderRegistry::GetLoadedVertexShader(const ShaderTarget& target, VShaderDecl_Z* program)
{
    return GetLoaded(target, program);
}

template <class Decl>
Decl* ShaderRegistry::GetLoaded(const ShaderTarget& target, Decl* program)
{
    if (program == nullptr)
        return nullptr;
    const std::lock_guard<std::mutex> guard(program->loadLock);
    // Tested under the lock, since another thread may be loading this program and set the mark. A
    // failed program is turned away here without another compile attempt.
    if (program->failed)
        return nullptr;
    if (program->deviceShader == nullptr && !LoadLocked(target, *program, nullptr))
        return nullptr;
    return program;
}

// The load lock is not recursive: a caller that already holds it must call LoadLocked directly.
bool ShaderRegistry::Load(const ShaderTarget& target, ShaderDecl_Z& program)
{
    const std::lock_guard<std::mutex> guard(program.loadLock);
    return LoadLocked(target, program, nullptr);
}

ShaderRegistry::SetLoad ShaderRegistry::LoadForSet(const ShaderTarget& target, ShaderDecl_Z* program)
{
    if (program == nullptr)
        return SetLoad::Failed;
    const std::lock_guard<std::mutex> guard(program->loadLock);
    if (program->failed)
        return SetLoad::Failed;
    if (program->deviceShader != nullptr)
        return SetLoad::AlreadyLoaded;
    // The result is taken from this call's own flag and not from CompiledFromSource(), which a
    // load of another program could overwrite before it is read here.
    bool compiled = false;
    if (!LoadLocked(target, *program, &compiled))
        return SetLoad::Failed;
    return compiled ? SetLoad::Compiled : SetLoad::FromCache;
}

bool ShaderRegistry::IsLoaded(ShaderDecl_Z* program)
{
    if (program == nullptr)
        return false;
    // The loading thread sets deviceShader under the same lock, so this call may wait until a
    // running load of the program has ended.
    const std::lock_guard<std::mutex> guard(program->loadLock);
    return program->deviceShader != nullptr;
}

// The records themselves stay, so pointers handed out earlier remain usable; only the way from a
// key to its record is lost.
void ShaderRegistry::ClearDeclarationTables()
{
    pixelTable.Clear();
    vertexTable.Clear();
}

void ShaderRegistry::ReleaseAll()
{
    pixels.Clear();
    vertices.Clear();
    // The entries are indexes into the lists just emptied. If they stayed, a later declaration of
    // a known key would be given an index that no longer has its record.
    ClearDeclarationTables();
}

void ShaderRegistry::UpdateResource(std::mutex& rendererLock)
{
    // Comes before the checks so that they do not rest on file data cached earlier.
    files.SwitchCachesOff();
    // The renderer lock is taken before the load lock; code that holds a load lock must not ask
    // for the renderer lock, or the two threads could block each other. Both are given back after
    // each program, so other threads can go on between two checks.
    const auto releaseChanged = [this, &rendererLock](ShaderDecl_Z& program) {
        const std::lock_guard<std::mutex> renderer(rendererLock);
        const std::lock_guard<std::mutex> guard(program.loadLock);
        if (!files.CheckDependencies(program.dependencies))
            program.Release();
    };
    for (uint32_t i = 0; i < vertices.Count(); ++i)
        releaseChanged(vertices[i]);
    for (uint32_t i = 0; i < pixels.Count(); ++i)
        releaseChanged(pixels[i]);
}
