/*
 * Builds a game with one ten-second cut-scene for testing the agent that plays it. A test adds
 * events and objects to the cut-scene, makes an agent on it and steps time with RunScripts. It can
 * then check the agent's action kinds and the console lines, which a command callback gathers in a
 * list shared by the whole process.
 */
#pragma once

#include "engine/anim/Rtc_Z.h"
#include "game/level/ModuleClasses.h"
#include "game/cutscene/RtcScriptAgent_G.h"
#include "game/player/PlayerAgents.h"
#include "game/player/PlayerClasses.h"
#include "tests/support/ModuleFixture.h"

#include <string>
#include <vector>

inline std::vector<std::string>& RtcTestLines()
{
    static std::vector<std::string> lines;
    return lines;
}

inline bool RecordRtcTestLine()
{
    RtcTestLines().push_back(TestConsole::CurrentLine());
    return true;
}

/// A game with a cut-scene whose global events the test lists, played by a game cut-scene agent.
class RtcScriptFixture : public ModuleFixture {
protected:
    RtcScriptFixture()
    {
        // The list is static and outlives the fixture, so lines from an earlier test would
        // otherwise still be in it.
        RtcTestLines().clear();
        for (const char* name : {"SetHudsVisibleState", "ebe", "PrintFreeMem"})
            console->RegisterCommand(name, &*console, &RecordRtcTestLine);
        game = &MakeGame("RTCWORLD");
        cutscene = Get<Rtc_Z>(classes->NewNamedObject(NameKeyOf("Rtc_Z"), NameKeyOf("SCRIPTED")));
        cutscene->data.duration = 10.0f;
        front = Get<FrontGlobalInGameData_G>(classes->NewObjectAutoName("FrontGlobalInGameData_G"));
        module->SetGlobalLayers(front->GetHandle(), Handle_Z());
    }

    // Joins the last track entry when its time is exactly equal, else opens a new one. Times 1, 1,
    // 2 give two entries, holding two events and one. Nothing is sorted, so 1, 2, 1 gives three
    // entries.
    void AddEvent(float time, int32_t code, uint32_t a = 0, float c = 0.0f, uint32_t d = 0)
    {
        EventTrack& track = cutscene->data.globalEvents;
        if (track.empty() || track.back().time != time)
            track.push_back({time, {}});
        track.back().events.push_back({code, a, 0, c, d, Handle_Z()});
    }

    /// A cut-scene object that the script can name: an entry whose object id is the key of name.
    void AddObject(const char* name, const Vec3f& position)
    {
        Node_Z& node = MakeNode(nullptr);
        node.SetPosition(position);
        RtcObjectEntry entry;
        entry.objectId = static_cast<int32_t>(NameKeyOf(name));
        entry.node = node.GetHandle();
        cutscene->data.entries.push_back(entry);
    }

    RtcScriptAgent_G& NewAgent()
    {
        const Handle_Z made = game->AddRtcAgent(NameKeyOf("RtcScriptAgent_G"), cutscene->GetHandle());
        auto* agent = Get<RtcScriptAgent_G>(made);
        EXPECT_NE(agent, nullptr);
        return *agent;
    }

    /// A creature of its own class name, with a game movement and a node.
    CreaturesMove_G& NewCreature()
    {
        Handle_Z made;
        module->NewAgentByClassName("Creatures_G", nullptr, made);
        auto* creature = Get<Creatures_G>(made);
        auto* move = Get<CreaturesMove_G>(classes->NewObjectAutoName("CreaturesMove_G"));
        creature->SetMove(move->GetHandle());
        creature->SetNode(MakeNode(RootOf(*game)).GetHandle());
        return *move;
    }

    // Keeps the order of Actions(), so a test can compare the whole sequence at once.
    std::vector<int32_t> Kinds(const RtcScriptAgent_G& agent) const
    {
        std::vector<int32_t> kinds;
        for (const RtcAction& action : agent.Actions())
            kinds.push_back(action.kind);
        return kinds;
    }

    // The qualified name bypasses virtual dispatch, so this runs the base manager's Update even if
    // the module's class overrides it.
    void RunScripts(float dt) { module->ABC_ScriptManager::Update(dt); }

    // Plain pointers set by the constructor; this class frees none of them.
    Game_Z* game = nullptr;
    Rtc_Z* cutscene = nullptr;
    FrontGlobalInGameData_G* front = nullptr;
};

