#include "engine/scene/UserDefine_Z.h"

#include "engine/kernel/ByteReader.h"

bool UserDefine_Z::Load(ByteReader& cursor)
{
    const uint32_t size = cursor.ReadU32();
    const uint8_t* bytes = cursor.Failed() || size > kMaxKeywordTextBytes ? nullptr : cursor.ReadSpan(size);
    if (!bytes) {
        LogReadFailure("user define text", cursor);
        return false;
    }
    KeywordText loaded;
    loaded.bytes.assign(reinterpret_cast<const char*>(bytes), size);
    ConvertTextSeparators(loaded);
    text = std::move(loaded);
    readPosition = 0;
    return true;
}

void UserDefine_Z::SetText(std::string_view newText)
{
    text.bytes.assign(newText);
    readPosition = 0;
}

const char* UserDefine_Z::NextLine()
{
    const int32_t size = GetSize();
    if (readPosition < 0 || readPosition >= size)
        return nullptr;
    const char* data = text.bytes.data();
    const int32_t start = readPosition;
    int32_t position = start;
    while (position < size && data[position] != '\n')
        ++position;
    while (position < size && (data[position] == '\r' || data[position] == '\n' || data[position] == ' '))
        ++position;
    readPosition = position;
    return data + start;
}
