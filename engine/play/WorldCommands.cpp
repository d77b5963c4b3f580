#include "engine/play/WorldCommands.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/scene/ConsoleInterp_Z.h"
#include "engine/scene/HandleList.h"
#include "engine/world/WorldManager_Z.h"
#include "engine/world/WorldRef_Z.h"
#include "engine/world/World_Z.h"

#include <string>
#include <string_view>

namespace {

// Every world reference the class manager holds.
DynArray_Z<Handle_Z, 32> WorldRefs()
{
    DynArray_Z<Handle_Z, 32> out;
    if (gData.classManager != nullptr)
        gData.classManager->CollectObjectsOfClass(NameKeyOf("WorldRef_Z"), out);
    return out;
}

// "RemoveWorld name": takes the named world out of the world manager and runs a handle check.
// An unknown name is no error.
bool CmdRemoveWorld()
{
    const Console_Z& con = *gData.console;
    if (con.WordCount() != 2)
        return false;
    WorldManager_Z* worlds = gData.worldManager;
    if (worlds == nullptr)
        return true;
    const int32_t slot = worlds->FindWorld(NameKeyOf(con.Word(1)));
    if (slot >= 0)
        worlds->RemoveWorld(worlds->GetSlot(slot), true);
    return true;
}

// The agents of every game's first list.
int32_t GameAgentCount()
{
    int32_t count = 0;
    if (const GameManager_Z* games = gData.gameManager)
        for (int32_t i = 0; i < games->GetGameCount(); ++i)
            if (Game_Z* game = games->GetGame(i))
                count += static_cast<int32_t>(game->AgentsA().GetCount());
    return count;
}

// "LoadWorldRef name": inserts the named world reference at the first node that carries it, in
// the first world (by slot) that has one, and tells how many agents its piece brought.
bool CmdLoadWorldRef()
{
    const Console_Z& con = *gData.console;
    const ClassManager_Z* classes = gData.classManager;
    WorldManager_Z* worlds = gData.worldManager;
    if (con.WordCount() != 2 || classes == nullptr || worlds == nullptr)
        return false;
    const Handle_Z handle = classes->FindNamedObject(NameKeyOf(con.Word(1)));
    auto* reference = dynamic_cast<WorldRef_Z*>(handle.Get());
    if (reference == nullptr)
        return false;
    for (int32_t slot = 0; slot < worlds->GetSlotCount(); ++slot) {
        const auto* world = dynamic_cast<const World_Z*>(worlds->GetSlot(slot).Get());
        HandleList nodes;
        if (world == nullptr || world->FindNodesOfObject(nodes, handle) == 0)
            continue;
        const int32_t agents = GameAgentCount();
        const bool inserted = reference->Insert(nodes[0]);
        LogF(kLogChannel, 0, ">! LoadWorldRef %s: %d agents joined the game", con.Word(1), GameAgentCount() - agents);
        return inserted;
    }
    return false;
}

// "LoadWorldRefS": queues, as console lines, the commands of every world reference's text. The
// stored ";" between them became line ends when the text was loaded, so both cut it. Each piece
// is queued as it is, never formatted.
bool CmdLoadWorldRefS()
{
    ConsoleInterp_Z& interp = GetConsoleInterp();
    for (const Handle_Z& handle : WorldRefs()) {
        const auto* reference = dynamic_cast<const WorldRef_Z*>(handle.Get());
        if (reference == nullptr)
            continue;
        const std::string_view text(reference->resources.text.data(), reference->resources.text.size());
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find_first_of(";\r\n", start);
            if (end == std::string_view::npos)
                end = text.size();
            const std::string piece(text.substr(start, end - start));
            if (piece.find_first_not_of(" \t") != std::string::npos)
                interp.QueueLine(piece.c_str(), false);
            start = end + 1;
        }
    }
    return true;
}

// "RemoveWorldRefS": removes every world reference, then runs a handle check when one was
// inserted.
bool CmdRemoveWorldRefS()
{
    bool removed = false;
    for (const Handle_Z& handle : WorldRefs())
        if (auto* reference = dynamic_cast<WorldRef_Z*>(handle.Get()))
            removed = reference->Remove() || removed;
    if (removed && gData.classManager != nullptr)
        gData.classManager->CheckHandles();
    return true;
}

} // namespace

void RegisterWorldCommands(Console_Z& console)
{
    console.RegisterCommand("RemoveWorld", &console, &CmdRemoveWorld);
    console.RegisterCommand("LoadWorldRef", &console, &CmdLoadWorldRef);
    console.RegisterCommand("LoadWorldRefS", &console, &CmdLoadWorldRefS);
    console.RegisterCommand("RemoveWorldRefS", &console, &CmdRemoveWorldRefS);
}
