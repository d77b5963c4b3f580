/*
 * Paths are plain strings in two containers: a map from path to bytes and time, and a set of
 * folders. Open turns a path into a numbered handle, and Read, Write, Seek and GetSize look that
 * number up and then reach the bytes through the path the handle stores. One mutex guards all of
 * this, the counters and the pending failures included; each public call but GetErrorText takes it
 * once, and the private helpers that touch the containers expect it held. The small class at the
 * end swaps such a back end in and puts the previous one back.
 */
#pragma once

#include "engine/kernel/PlatformFile.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

/// An in-memory file back end for kernel tests: files and folders under absolute host paths,
/// open handles that tests can count, and failures that tests inject (opens that fail with an
/// I/O error, reads that come up short). Thread-safe, so a stream thread may use it too.
class FakeFileSystem : public PlatformFile {
public:
    struct Entry {
        std::vector<uint8_t> bytes;
        uint64_t time = 1;
    };

    // Replaces a file already at this path, its time included. The folders above it come into
    // being too, so Open can later create neighbours there and ListFolder finds it.
    void AddFile(const std::string& path, std::vector<uint8_t> bytes, uint64_t time = 1)
    {
        std::lock_guard<std::mutex> lock(mutex);
        files[path] = Entry{std::move(bytes), time};
        AddParents(path);
    }
    void AddTextFile(const std::string& path, const std::string& text, uint64_t time = 1)
    {
        // No lock here: AddFile takes it, and the mutex is not recursive.
        AddFile(path, std::vector<uint8_t>(text.begin(), text.end()), time);
    }
    /// The file's bytes, or null when it does not exist.
    const Entry* Find(const std::string& path) const
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = files.find(path);
        return it == files.end() ? nullptr : &it->second;
    }
    int OpenHandles() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return static_cast<int>(handles.size());
    }
    /// The next count opens fail as if the device did not answer (not as a missing file).
    void FailOpens(int count) { Locked([&] { failingOpens = count; }); }
    /// The next count reads deliver nothing and set the error flag.
    void FailReads(int count) { Locked([&] { failingReads = count; }); }
    int Opens() const { return Counted(opens); }
    int Reads() const { return Counted(reads); }
    int Writes() const { return Counted(writes); }

    bool Open(PlatformFileRecord& file, const char* hostPath, uint32_t flags) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Counted before the outcome is known, so failed and injected opens show in Opens() too.
        ++opens;
        // The record starts out as failed and not missing, and success overwrites that at the end.
        // An injected failure can therefore leave at once with missing false, which is what tells
        // it apart from an absent file.
        file.handle = -1;
        file.flags = flags;
        file.errorFlag = 1;
        file.missing = false;
        if (failingOpens > 0) {
            --failingOpens;
            return false;
        }
        const std::string path = hostPath;
        auto it = files.find(path);
        const bool writing = (flags & (kFileWrite | kFileReadWrite)) != 0;
        if (it == files.end()) {
            // An absent file is created only when the flags ask for writing and for creation and
            // its parent folder is known. Anything else reports the file as missing.
            if (!(writing && (flags & kFileCreate)) || !folders.count(Parent(path))) {
                file.missing = true;
                return false;
            }
            it = files.emplace(path, Entry{}).first;
        } else if (writing && (flags & kFileTruncate)) {
            it->second.bytes.clear();
        }
        if (flags & kFileRead)
            file.lastWriteTime = it->second.time;
        // Numbers only count up, so a record that keeps a closed handle's number can't reach a
        // file opened later.
        file.handle = nextHandle++;
        file.errorFlag = 0;
        handles[file.handle] = Handle{path, 0};
        return true;
    }
    uint32_t Read(PlatformFileRecord& file, void* destination, uint32_t count) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++reads;
        Handle* handle = FindHandle(file);
        // A pending failure is used up even when the handle is unknown. The destination and the
        // position stay untouched.
        if (!handle || failingReads > 0) {
            if (failingReads > 0)
                --failingReads;
            file.errorFlag = 1;
            return 0;
        }
        const std::vector<uint8_t>& bytes = files[handle->path].bytes;
        // A position past the end, which Seek allows, leaves 0 bytes instead of wrapping below
        // zero.
        const uint64_t left = handle->position < bytes.size() ? bytes.size() - handle->position : 0;
        const uint32_t got = static_cast<uint32_t>(count < left ? count : left);
        if (got > 0)
            std::memcpy(destination, bytes.data() + handle->position, got);
        handle->position += got;
        // A short read delivers what there is and still sets the flag: with 10 bytes, position 8
        // and count 4, it copies 2, moves to 10 and flags. Reading exactly up to the end does not
        // flag.
        if (got != count)
            file.errorFlag = 1;
        return got;
    }
    uint32_t Write(PlatformFileRecord& file, const void* source, uint32_t count) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++writes;
        Handle* handle = FindHandle(file);
        if (!handle) {
            file.errorFlag = 1;
            return 0;
        }
        std::vector<uint8_t>& bytes = files[handle->path].bytes;
        // Writing past the end grows the file, and resize fills any gap with zeros: 4 bytes,
        // position 6 and count 2 give 8 bytes, with bytes 4 and 5 zero. Writing inside the file
        // overwrites and keeps the rest. The file's time does not change.
        if (bytes.size() < handle->position + count)
            bytes.resize(handle->position + count);
        std::memcpy(bytes.data() + handle->position, source, count);
        handle->position += count;
        return count;
    }
    int64_t Seek(PlatformFileRecord& file, int mode, int64_t distance) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        Handle* handle = FindHandle(file);
        if (!handle || mode < kSeekFromStart || mode > kSeekFromEnd) {
            file.errorFlag = 1;
            return -1;
        }
        const int64_t base = mode == kSeekFromStart   ? 0
                             : mode == kSeekFromCurrent ? static_cast<int64_t>(handle->position)
                                                        : static_cast<int64_t>(files[handle->path].bytes.size());
        // A target before the start is refused and the position stays as it was. A target past the
        // end is accepted, and the file grows only if a write follows.
        if (base + distance < 0) {
            file.errorFlag = 1;
            return -1;
        }
        handle->position = static_cast<uint64_t>(base + distance);
        return base + distance;
    }
    uint64_t GetSize(PlatformFileRecord& file) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        Handle* handle = FindHandle(file);
        return handle ? files[handle->path].bytes.size() : 0;
    }
    bool Close(PlatformFileRecord& file) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Erasing an unknown number does nothing, so closing twice also returns true. This is what
        // lowers OpenHandles().
        handles.erase(file.handle);
        file.handle = -1;
        return true;
    }
    bool Exists(const char* hostPath) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        return files.count(hostPath) != 0;
    }
    uint64_t GetFileTime(const char* hostPath) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = files.find(hostPath);
        return it == files.end() ? kUnknownFileTime : it->second.time;
    }
    bool SetFileTime(const char* hostPath, uint64_t time) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = files.find(hostPath);
        // The unknown time is refused because GetFileTime returns it for an absent file; stored,
        // it would make a present file look absent.
        if (it == files.end() || time == kUnknownFileTime)
            return false;
        it->second.time = time;
        return true;
    }
    bool Rename(const char* from, const char* to) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = files.find(from);
        if (it == files.end())
            return false;
        files[to] = it->second;
        files.erase(from);
        return true;
    }
    bool MakeDirectory(const char* hostPath) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::string path = hostPath;
        folders.insert(path);
        AddParents(path);
        return true;
    }
    bool ListFolder(const char* hostPath, std::vector<std::string>& names) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        const std::string folder = hostPath;
        if (!folders.count(folder))
            return false;
        // A set gives sorted names without duplicates, so the listing does not depend on the order
        // of creation. Only direct children enter: for "/a", the file "/a/b/c" adds nothing
        // itself, but its folder "/a/b" adds "b".
        std::set<std::string> children;
        for (const auto& [path, entry] : files) {
            if (Parent(path) == folder)
                children.insert(path.substr(path.rfind('/') + 1));
        }
        for (const std::string& path : folders) {
            // "/" and "." are their own parents, so without the first test each would list itself.
            if (path != folder && Parent(path) == folder)
                children.insert(path.substr(path.rfind('/') + 1));
        }
        names.assign(children.begin(), children.end());
        return true;
    }
    std::string GetErrorText(const PlatformFileRecord&) override { return "fake failure"; }

private:
    struct Handle {
        std::string path;
        uint64_t position = 0;
    };

    static std::string Parent(const std::string& path)
    {
        const size_t slash = path.rfind('/');
        if (slash == std::string::npos)
            return ".";
        return slash == 0 ? "/" : path.substr(0, slash);
    }
    void AddParents(std::string path)
    {
        // Each step shortens the path until it reaches a root: "/a/b/c" adds "/a/b", "/a" and "/",
        // while "x/y" adds "x" and ".".
        while (path != "/" && path != ".") {
            path = Parent(path);
            folders.insert(path);
        }
    }
    Handle* FindHandle(const PlatformFileRecord& file)
    {
        auto it = handles.find(file.handle);
        return it == handles.end() ? nullptr : &it->second;
    }
    template <class F>
    void Locked(F f)
    {
        std::lock_guard<std::mutex> lock(mutex);
        f();
    }
    // Takes the counter by reference so that its value is read under the lock, not while the
    // argument is passed.
    int Counted(const int& counter) const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return counter;
    }

    mutable std::mutex mutex;
    std::map<std::string, Entry> files;
    std::set<std::string> folders{"/", "."};
    std::map<int64_t, Handle> handles;
    int64_t nextHandle = 3;
    int failingOpens = 0;
    int failingReads = 0;
    int opens = 0;
    int reads = 0;
    int writes = 0;
};

/// Installs a back end as the one File_Z uses for one test.
class ScopedPlatformFile {
public:
    // The back end is not owned and must outlive this object. Nested scopes unwind correctly
    // because each one restores what it found.
    explicit ScopedPlatformFile(PlatformFile& backEnd) : previous(SetPlatformFile(&backEnd)) {}
    ~ScopedPlatformFile() { SetPlatformFile(previous); }
    // A copy would restore the previous back end a second time, possibly over a newer one.
    ScopedPlatformFile(const ScopedPlatformFile&) = delete;
    ScopedPlatformFile& operator=(const ScopedPlatformFile&) = delete;

private:
    PlatformFile* previous;
};
