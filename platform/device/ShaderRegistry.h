#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/HashTable_Z.h"
#include "platform/device/AdapterIdentifier.h"
#include "platform/device/PagedRecords.h"
#include "platform/device/ShaderCacheFile.h"
#include "platform/device/ShaderDecl_Z.h"
#include "platform/device/ShaderProfile.h"
#include "platform/device/ShaderSourceFiles.h"
#include "platform/host/gfx/GfxDevice.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>

/// What a program load needs of the renderer: the device, the adapter key of the cache files and
/// the two profile lists (compiled against in list order; both names stand for GLSL 330).
struct ShaderTarget {
    host::GfxDevice* device = nullptr;
    uint32_t adapterKey = 0;
    const DynArray_Z<ShaderProfile, 8>* pixelProfiles = nullptr;
    const DynArray_Z<ShaderProfile, 8>* vertexProfiles = nullptr;
};

/// The texts that make a declared record: what a copy of the record into another registry carries.
struct ShaderRecordText {
    char flagText[ShaderDecl_Z::kFlagTextBytes] = {};
    char entryPoint[ShaderDecl_Z::kEntryPointBytes] = {};
    char sourceName[ShaderDecl_Z::kSourceNameBytes] = {};
    char cacheName[ShaderDecl_Z::kCacheNameBytes] = {};
    uint32_t variantKey = 0;
};

/// The renderer's shader programs: one record per distinct variant (pixel records 128 to a page,
/// vertex records 64), the declaration tables from variant key to record, and the loading of a
/// record from its cache file or by compiling its source through the device layer (preprocessed
/// GLSL is the byte code the cache keeps). Declarations and ReleaseAll run on the main thread;
/// loads on the main thread and on the compile thread, one thread per program at a time.
class ShaderRegistry {
public:
    static constexpr uint32_t kPixelPageSize = 128;
    static constexpr uint32_t kVertexPageSize = 64;
    static constexpr uint64_t kMaxCacheFileBytes = 1u << 20;

    /// Sources are read from sourceFolder (found without case through the path layer); cache files
    /// go to cacheFolder, made when missing. An empty cache folder writes no cache file.
    void SetFolders(const std::string& sourceFolder, const std::string& cacheFolder);
    const std::string& CacheFolder() const { return cacheFolder; }

    /// The record of the variant, made on first declaration; null for a declaration that does not
    /// fit its texts (logged), or when "bCompil" asked for a load at once and it failed (the record
    /// stays registered and failed). Flag strings as NormalizeShaderFlags takes them.
    PShaderDecl_Z* DeclarePixelShader(const ShaderTarget& target, const char* source, const char* entryPoint,
                                      std::span<const char* const> flags);
    VShaderDecl_Z* DeclareVertexShader(const ShaderTarget& target, const char* source, const char* entryPoint,
                                       std::span<const char* const> flags);
    /// The declaration without the load: the record of the variant, made on first declaration, and
    /// whether "bCompil" asked for a load at once; null for a declaration that does not fit its
    /// texts, with the log line it makes in refusal (nothing is logged).
    PShaderDecl_Z* DeclarePixelRecord(const char* source, const char* entryPoint, std::span<const char* const> flags,
                                      bool& compileAtOnce, std::string& refusal);
    VShaderDecl_Z* DeclareVertexRecord(const char* source, const char* entryPoint, std::span<const char* const> flags,
                                       bool& compileAtOnce, std::string& refusal);
    /// Appends a declared record of each text, in order, past the declaration tables (as the variant
    /// table's build leaves its records: a later declaration of the same variant makes a second one).
    void AppendPixelRecords(std::span<const ShaderRecordText> texts);
    void AppendVertexRecords(std::span<const ShaderRecordText> texts);
    /// The texts of a record, for AppendPixelRecords or AppendVertexRecords.
    static ShaderRecordText TextOf(const ShaderDecl_Z& program);
    /// Loads the program from its cache file or compiles it, makes the device program and binds the
    /// named constants; false when it is failed (or was already).
    bool LoadPixelShader(const ShaderTarget& target, PShaderDecl_Z& program);
    bool LoadVertexShader(const ShaderTarget& target, VShaderDecl_Z& program);
    /// How LoadForSet went for one program of a shader set.
    enum class SetLoad : uint8_t { Failed, AlreadyLoaded, FromCache, Compiled };
    /// Loads the program when it has no device program yet; Failed for none or a failed one. Any
    /// thread: what it reports is this very load, whatever other threads load meanwhile.
    SetLoad LoadForSet(const ShaderTarget& target, ShaderDecl_Z* program);
    /// Whether the program has its device program (false for none); takes its load lock.
    static bool IsLoaded(ShaderDecl_Z* program);
    /// Null for no program or a failed one; loads one that is not loaded yet.
    PShaderDecl_Z* GetLoadedPixelShader(const ShaderTarget& target, PShaderDecl_Z* program);
    VShaderDecl_Z* GetLoadedVertexShader(const ShaderTarget& target, VShaderDecl_Z* program);

    /// Empties the two declaration tables (the variant table's builder does at its end); later
    /// declarations of a known variant then make a second record.
    void ClearDeclarationTables();
    /// Destroys every pixel, then every vertex program; the pages stay for the next declarations.
    void ReleaseAll();
    /// Switches the file caches off, then releases every vertex and then every pixel program (in
    /// index order) whose files changed, each under the renderer lock; they load again at next use.
    void UpdateResource(std::mutex& rendererLock);

    /// True when the last load had to compile its source.
    bool CompiledFromSource() const { return compiledFromSource.load(); }
    /// Entries and slots of the declaration tables; both 0 once the variant table has been built.
    uint32_t PixelTableSlots() const { return pixelTable.GetCount() + pixelTable.GetCapacity(); }
    uint32_t VertexTableSlots() const { return vertexTable.GetCount() + vertexTable.GetCapacity(); }
    uint32_t PixelCount() const { return pixels.Count(); }
    uint32_t VertexCount() const { return vertices.Count(); }
    PShaderDecl_Z& PixelAt(uint32_t index) { return pixels[index]; }
    VShaderDecl_Z& VertexAt(uint32_t index) { return vertices[index]; }
    ShaderSourceFiles& Files() { return files; }

    /// The key of the cache files made on an adapter: the block key of its 16-byte identifier + 62.
    static uint32_t AdapterKey(const AdapterIdentifier& identifier);

private:
    template <class Decl, uint32_t PageSize>
    Decl* Declare(const ShaderTarget& target, PagedRecords<Decl, PageSize>& records, HashTable_Z& table,
                  const char* source, const char* entryPoint, std::span<const char* const> flags,
                  const char* extension);
    template <class Decl, uint32_t PageSize>
    Decl* DeclareRecord(PagedRecords<Decl, PageSize>& records, HashTable_Z& table, const char* source,
                        const char* entryPoint, std::span<const char* const> flags, const char* extension,
                        bool& compileAtOnce, std::string& refusal);
    template <class Decl, uint32_t PageSize>
    static void AppendRecords(PagedRecords<Decl, PageSize>& records, std::span<const ShaderRecordText> texts);
    template <class Decl>
    Decl* GetLoaded(const ShaderTarget& target, Decl* program);
    bool Load(const ShaderTarget& target, ShaderDecl_Z& program);
    bool LoadLocked(const ShaderTarget& target, ShaderDecl_Z& program, bool* compiled);
    bool CompileShaderDecl(const ShaderTarget& target, ShaderDecl_Z& program, ShaderCacheRecord& record,
                           std::unique_ptr<host::GfxProgram>& made);
    bool CompileFromSource(const ShaderTarget& target, ShaderDecl_Z& program, ShaderCacheRecord& record,
                           std::unique_ptr<host::GfxProgram>& made);
    bool ReadShaderCache(const char* cacheName, ShaderCacheRecord& record);
    enum class CacheWrite : uint8_t { Written, NotWritten, Refused };
    CacheWrite WriteShaderCache(ShaderCacheRecord& record, uint32_t adapterKey, const char* source,
                                const char* cacheName, std::string& error);

    PagedRecords<PShaderDecl_Z, kPixelPageSize> pixels;
    PagedRecords<VShaderDecl_Z, kVertexPageSize> vertices;
    HashTable_Z pixelTable;
    HashTable_Z vertexTable;
    ShaderSourceFiles files;
    std::string cacheFolder;
    std::atomic<bool> compiledFromSource{false};
    std::mutex loadSerial;      ///< one program load at a time, whichever thread asks
};
