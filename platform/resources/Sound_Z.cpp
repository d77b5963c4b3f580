/*
 * Reads a sound sample in two steps and gives its memory and output buffer back. ReadKey must come
 * first, because Load takes its byte count from the header's data size. The destructor runs
 * Minimize, so dropping the object also releases the sound manager's buffer.
 */
#include "platform/resources/Sound_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/kernel/SoundManager_Z.h"

#include <cstring>

Sound_Z::~Sound_Z()
{
    Minimize();
}

bool Sound_Z::ReadKey(ByteReader& cursor)
{
    const uint32_t key = cursor.ReadU32();
    const uint32_t rate = cursor.ReadU32();
    const uint32_t size = cursor.ReadU32();
    const uint8_t format = cursor.ReadU8();
    const uint8_t spare = cursor.ReadU8();
    // The fields wait in locals until this check, so a short header leaves the object as it was.
    if (cursor.Failed()) {
        LogReadFailure("Sound_Z header", cursor);
        return false;
    }
    SetNameKey(key);
    sampleRate = rate;
    dataSize = size;
    formatFlags = format;
    spareByte = spare;
    return true;
}

bool Sound_Z::Load(ByteReader& cursor)
{
    // Tested before the allocation, so a corrupt size cannot request a huge block.
    if (dataSize > cursor.Remaining()) {
        LogF(kLogChannel, 0, ">? Sound_Z %08X: sample size %u runs past the payload (%zu bytes left) at byte %zu",
             GetNameKey(), dataSize, cursor.Remaining(), cursor.Position());
        return false;
    }
    const uint8_t* bytes = cursor.ReadSpan(dataSize);
    // A sample of size 0 keeps an empty buffer and never reaches the output with data.
    auto copy = std::make_unique<uint8_t[]>(dataSize == 0 ? 1 : dataSize);
    if (dataSize != 0)
        std::memcpy(copy.get(), bytes, dataSize);
    data = std::move(copy);
    return true;
}

void Sound_Z::Reset()
{
    sampleRate = 0;
    dataSize = 0;
    formatFlags = 0;
    spareByte = 0;
}

void Sound_Z::Minimize()
{
    if (gData.soundManager && bufferId != -1)
        gData.soundManager->ReleaseSound(bufferId);
    // Back to -1, so that a second Minimize, such as the destructor's, does not release the buffer
    // twice.
    bufferId = -1;
    data.reset();
}
