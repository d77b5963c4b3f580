#pragma once

#include "engine/io/KeywordText.h"
#include "engine/scene/ResourceObject_Z.h"

#include <cstdint>
#include <string_view>

/// The free-text "user define" of an object, a node or a bone: keyword lines that level
/// designers write and many readers look up (agent parameters, activation distances, rig and
/// dynamics keywords). Holds its own copy of the text, lines ended by a line feed, with a read
/// position for line-by-line reading. A resource owned by the class manager; main thread.
class UserDefine_Z : public ResourceObject_Z {
public:
    /// Reads the stored text (u32 size, then the bytes) and converts its separators; false,
    /// logged and unchanged when the bytes run short.
    bool Load(ByteReader& cursor) override;

    /// Replaces the text as it is (no separator conversion) and rewinds.
    void SetText(std::string_view text);
    const KeywordText& GetText() const { return text; }
    int32_t GetSize() const { return static_cast<int32_t>(text.bytes.size()); }

    void Rewind() { readPosition = 0; }
    /// The line at the read position, which moves past its line feed and then past every
    /// carriage return, line feed and space that follows; null at the end of the text. The line
    /// runs to the next line feed or to GetLineEnd.
    const char* NextLine();
    /// Whether a line is the word, ignoring case (same length).
    bool HasLine(std::string_view word) const;
    /// Whether a line begins with the prefix, ignoring case. The first such line is copied into
    /// out when given, cut to capacity - 1 bytes and terminated.
    bool FindLine(std::string_view prefix, char* out = nullptr, int32_t capacity = 0) const;
    /// The non-negative integers of every "DISTACTIVE_" line (ignoring case), separated by "_",
    /// appended to out until capacity values are stored; their count. Each line is read within
    /// kLineBufferBytes - 1 characters after its keyword.
    int32_t ReadDistActive(int32_t* out, int32_t capacity) const;

    static constexpr int32_t kLineBufferBytes = 256;

    /// One past the last byte of the text.
    const char* GetLineEnd() const { return text.bytes.data() + text.bytes.size(); }

private:
    KeywordText text;
    int32_t readPosition = 0;
};
