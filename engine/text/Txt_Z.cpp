/*
 * Reads a 32-bit size and that many bytes, then opens a memory file over them. The new file is
 * built aside and replaces the old one only at the end, so a failed load keeps the previous text.
 */
#include "engine/text/Txt_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Log_Z.h"

bool Txt_Z::Load(ByteReader& cursor)
{
    const uint32_t size = cursor.ReadU32();
    const uint8_t* bytes = cursor.Failed() ? nullptr : cursor.ReadSpan(size);
    if (cursor.Failed()) {
        LogF(kLogChannel, 0, ">? Txt_Z %08X: text size runs past the payload at byte %zu", GetNameKey(),
             cursor.Position());
        return false;
    }
    auto opened = std::make_unique<File_Z>();
    // A memory file needs a size: an empty text has no file to read.
    if (size != 0 && !opened->Open(size, 0, "Txt_Z::Load", bytes)) {
        LogF(kLogChannel, 0, ">? Txt_Z %08X: no memory file of %u bytes", GetNameKey(), size);
        return false;
    }
    file = size != 0 ? std::move(opened) : nullptr;
    return true;
}
