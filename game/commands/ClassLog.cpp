/*
 * Renders the class registry and its object pools as text, which the console command writes to a
 * file. One walk over the registry fills two strings, so that the pool lines follow the whole
 * class list. A parent's name is sought among the registered classes, then among two fixed roots,
 * then through the installed callback, and only then is its key printed.
 */
#include "game/commands/ClassLog.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "engine/io/OutputTextFile.h"
#include "game/level/GamePools.h"

#include <cstdio>

namespace {

// The class registration's own answer, put in when the game's classes are registered.
ClassLogParentNames registrationParentNames = nullptr;

// Recognises a pool by comparing its allocate function with those of the four pools known here. A
// new kind of pool needs its own test, otherwise it answers null and its high-water mark prints as
// -1.
const ClassPool* PoolOf(const ClassManager_Z::PoolHooks& hooks)
{
    if (hooks.allocate == PooledNodes::Hooks().allocate)
        return &PooledNodes::Pool();
    if (hooks.allocate == PooledBitmaps::Hooks().allocate)
        return &PooledBitmaps::Pool();
    if (hooks.allocate == PooledMaterials::Hooks().allocate)
        return &PooledMaterials::Pool();
    if (hooks.allocate == PooledSprays::Hooks().allocate)
        return &PooledSprays::Pool();
    return nullptr;
}

// Parents that are named but never registered themselves: the roots of the objects and the
// agents, and the bases of the game's tables.
const char* UnregisteredParentName(NameKey_Z parentKey)
{
    for (const char* root : {"BaseObject_Z", "ABC_Agent"}) {
        if (NameKeyOf(root) == parentKey)
            return root;
    }
    return registrationParentNames != nullptr ? registrationParentNames(parentKey) : nullptr;
}

std::string ParentName(const ClassManager_Z& classes, NameKey_Z parentKey)
{
    if (parentKey == 0)
        return "-";
    // An unregistered key must come back as a null record here for the later fallbacks to be
    // reached.
    if (const ClassManager_Z::ClassRecord* parent = classes.GetClass(classes.FindClassIndex(parentKey)))
        return parent->name;
    if (const char* named = UnregisteredParentName(parentKey))
        return named;
    // Any other ancestor shows as its key.
    char key[16];
    // Eight hex digits, the "#" and the terminator take 10 of the 16 bytes; key 0x1A2B prints as
    // "#00001A2B".
    std::snprintf(key, sizeof(key), "#%08X", static_cast<unsigned>(parentKey));
    return key;
}

const char* MakerOf(const ClassManager_Z::ClassRecord& record)
{
    // The pool is tested first, so a class with both a pool and a factory shows as "pooled".
    if (record.pool.allocate)
        return "pooled";
    return record.factory ? "creator" : "none";
}

std::string PoolLine(const ClassManager_Z::ClassRecord& record)
{
    const ClassManager_Z::PoolHooks& hooks = record.pool;
    const ClassPool* pool = PoolOf(hooks);
    char line[160];
    // An absent count or capacity hook prints as 0, while an unrecognised pool prints -1, which
    // cannot be mistaken for a real mark of 0.
    std::snprintf(line, sizeof(line), "pool %s in-use %d capacity %d high-water %d\n", record.name,
                  hooks.count ? hooks.count() : 0, hooks.capacity ? hooks.capacity() : 0,
                  pool ? pool->HighWater() : -1);
    return line;
}

// "WriteClassLog name": the class registry and the pools, into the output folder.
bool CmdWriteClassLog()
{
    const Console_Z& con = *gData.console;
    if (con.WordCount() != 2 || !gData.classManager)
        return false;
    return WriteClassLogFile(*gData.classManager, con.Word(1), gData.paths[kPathOutput]);
}

} // namespace

std::string ClassLogText(const ClassManager_Z& classes)
{
    std::string text;
    std::string pools;
    for (int32_t index = 0; index < classes.GetClassCount(); ++index) {
        const ClassManager_Z::ClassRecord& record = *classes.GetClass(index);
        char line[160];
        // The temporary string from ParentName lives until the end of this full expression, so its
        // c_str() stays valid during the call.
        std::snprintf(line, sizeof(line), "%d %s %s %s\n", index, record.name,
                      ParentName(classes, record.parentKey).c_str(), MakerOf(record));
        text += line;
        if (record.pool.allocate)
            pools += PoolLine(record);
    }
    return text + pools;
}

bool WriteClassLogFile(const ClassManager_Z& classes, std::string_view name, std::string_view outputFolder)
{
    // The name is checked first, so a refused name costs no walk over the registry.
    if (!IsPlainOutputFileName(name, "WriteClassLog"))
        return false;
    return WriteOutputTextFile(name, outputFolder, ClassLogText(classes), "WriteClassLog");
}

void SetClassLogParentNames(ClassLogParentNames names)
{
    // One callback is kept at a time, so a later call replaces the earlier one.
    registrationParentNames = names;
}

void RegisterClassLogCommands(Console_Z& console)
{
    console.RegisterCommand("WriteClassLog", &console, &CmdWriteClassLog);
}
