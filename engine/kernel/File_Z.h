#pragma once

#include "engine/kernel/PlatformFile.h"

#include <cstdint>
#include <memory>
#include <string>

/// The engine's file: an operating-system file or a memory buffer behind the same operations.
/// A file opened for reading is preloaded whole into a buffer rounded up to 2,048 bytes unless
/// kFileNoPreload is given, and is a memory file from then on. Names go through DbPath ("DB:"
/// names, "\" and ">", any case on disk). Used on one thread at a time; main thread by default.
class File_Z {
public:
    static constexpr uint32_t kSectorBytes = 2048;
    static constexpr size_t kMaxNameChars = 511;

    File_Z();
    explicit File_Z(PlatformFile& backEnd);
    ~File_Z();
    File_Z(const File_Z&) = delete;
    File_Z& operator=(const File_Z&) = delete;

    /// size > 0: a memory file of size bytes (buffer rounded up to whole sectors) holding a copy of
    /// data when given; always succeeds. size 0: opens the named file with the flags; a read open
    /// is preloaded unless kFileNoPreload, and fails for an empty file.
    bool Open(uint32_t size, uint32_t flags, const char* name, const void* data = nullptr);
    void Close();

    /// True when all count bytes were read; the position advances by what was read.
    bool Read(uint32_t count, void* destination);
    /// True when all count bytes were written; a memory file never grows past its size.
    bool Write(const void* source, uint32_t count);
    uint32_t GetPosition() const { return position; }
    /// Size of the memory file, or of the open file (0 when unknown).
    uint32_t GetSize();
    bool SeekFromStart(uint32_t newPosition);

    /// Skips blanks, tabs and line ends; true when not at the end.
    bool SkipSpaces();
    /// Skips spaces, then copies up to the next blank, tab or line end (consumed); false only at
    /// the end. A word longer than the buffer is cut; out always ends with a zero.
    bool ReadWord(char* out, size_t capacity);
    /// Skips spaces, then copies digits, "+", "-", "." and "E"; the next character stays unread.
    void ReadNumberText(char* out, size_t capacity);
    /// ReadNumberText, then the C-locale conversion; false when no number was there.
    bool ReadFloat(double& out);
    /// The next non-empty line without its line end, spaces and empty lines after it skipped;
    /// false only at the end. A line longer than the buffer is cut and its rest skipped.
    bool ReadLine(char* out, size_t capacity);

    bool IsOpen() const { return record.handle != -1 || buffer != nullptr; }
    bool IsMemoryFile() const { return record.handle == -1; }
    /// Bytes allocated for the memory buffer (whole sectors).
    uint32_t GetBufferBytes() const { return bufferBytes; }
    uint64_t GetLastWriteTime() const { return record.lastWriteTime; }
    bool HasError() const { return record.errorFlag != 0; }
    const std::string& GetName() const { return name; }
    const std::string& GetErrorText() const { return errorText; }

private:
    bool OpenHostFile(uint32_t flags, const char* fileName);
    bool Preload();
    /// The next byte without consuming it; false at the end.
    bool PeekByte(char& c);
    bool NextByte(char& c);
    /// Empties out and skips spaces; false when there is no room for text or nothing is left.
    bool StartText(char* out, size_t capacity);
    /// Copies bytes while keep holds, as many as fit, and ends out with a zero; the byte that
    /// stops the copy stays unread.
    void CopyWhile(char* out, size_t capacity, bool (*keep)(char));

    PlatformFile& files;
    PlatformFileRecord record;
    std::unique_ptr<uint8_t[]> buffer;
    uint32_t bufferBytes = 0;
    uint32_t size = 0;
    uint32_t position = 0;
    uint32_t openFlags = 0;
    std::string name;
    std::string errorText;
};
