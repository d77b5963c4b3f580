/*
 * Carries a world's shared resources from stored keys to live handles. Load reads the keys, a word
 * list and a text into the block, LinkHandles turns the keys into handles in place, and PostLink
 * looks the root up by name and lists the library with the system data. A flag remembers that
 * listing so that destruction can undo it. LinkHandles has to run between the other two, because
 * PostLink tests the library as a linked object.
 */
#include "engine/world/WorldResources_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/io/StoredArray.h"
#include "engine/world/SystemDatas_Z.h"

#include <utility>

namespace {

void LinkKey(Handle_Z& handle, const ClassManager_Z* classes)
{
    // Until it is linked, the handle's value is the stored key. Without a class manager it becomes
    // 0, so that no raw key is left to pass for a handle.
    uint32_t word = handle.Value();
    if (classes)
        classes->KeyToHandle(word);
    else
        word = 0;
    handle = Handle_Z(word);
}

void MarkHandle(Handle_Z handle)
{
    if (ClassManager_Z* classes = gData.classManager)
        classes->MarkObjectOfHandle(handle);
}

std::vector<char> ConvertText(const uint8_t* bytes, uint32_t size)
{
    // The five bytes "a;[b]" become the four characters a, CR, LF, b. With size 0 the loop never
    // touches bytes, which may then be null. No closing zero is added.
    std::vector<char> out;
    out.reserve(size);
    for (uint32_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(bytes[i]);
        if (c == ';') {
            out.push_back('\r');
            out.push_back('\n');
        } else if (c != '[' && c != ']') {
            out.push_back(c);
        }
    }
    return out;
}

} // namespace

WorldResources_Z::~WorldResources_Z()
{
    // Also for a library already gone: its handle must not stay listed.
    if (joinedSystemData && gData.systemDatas)
        gData.systemDatas->RemoveWorldLibrary(library);
}

bool WorldResources_Z::Load(ByteReader& cursor)
{
    uint32_t keys[6];
    for (uint32_t& key : keys)
        key = cursor.ReadU32();
    HandleList readResources;
    const bool listRead = !cursor.Failed() && ReadStoredWords(cursor, readResources);
    const uint32_t textSize = listRead ? cursor.ReadU32() : 0;
    const uint8_t* textBytes = listRead ? cursor.ReadSpan(textSize) : nullptr;
    if (!listRead || cursor.Failed() || (textSize != 0 && textBytes == nullptr)) {
        LogF(kLogChannel, 0, ">? WorldResources_Z: a count runs past the payload at byte %zu", cursor.Position());
        return false;
    }
    root = Handle_Z(keys[0]);
    warp = Handle_Z(keys[1]);
    library = Handle_Z(keys[2]);
    resource3 = Handle_Z(keys[3]);
    generatedWorld = Handle_Z(keys[4]);
    rootKey = keys[5];
    resources = std::move(readResources);
    text = ConvertText(textBytes, textSize);
    return true;
}

void WorldResources_Z::LinkHandles()
{
    const ClassManager_Z* classes = gData.classManager;
    LinkKey(root, classes);
    LinkHandleList(resources);
    LinkKey(warp, classes);
    LinkKey(library, classes);
    LinkKey(resource3, classes);
    LinkKey(generatedWorld, classes);
}

void WorldResources_Z::PostLink()
{
    const ClassManager_Z* classes = gData.classManager;
    // This replaces the root that LinkHandles resolved: the name key decides, and a zero key or a
    // missing class manager leaves the root empty.
    root = rootKey != 0 && classes ? classes->FindNamedObject(rootKey) : Handle_Z();
    if (library.Get() != nullptr && gData.systemDatas && !joinedSystemData) {
        gData.systemDatas->AddWorldLibrary(library);
        joinedSystemData = true;
    }
}

void WorldResources_Z::Finalize()
{
}

void WorldResources_Z::Mark()
{
    for (Handle_Z handle : {root, warp, library, resource3, generatedWorld})
        MarkHandle(handle);
    MarkHandleList(resources);
}
