#pragma once

#include "engine/kernel/KeywordText.h"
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
    /// One past the last byte of the text.
    const char* GetLineEnd() const { return text.bytes.data() + text.bytes.size(); }

private:
    KeywordText text;
    int32_t readPosition = 0;
};
