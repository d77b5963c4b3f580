#include "game/commands/GameUnlockCommands.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "game/career/CareerClasses.h"
#include "game/level/ScriptManager_G.h"

#include <cstdio>

namespace {

Console_Z& UnlockCon()
{
    return *gData.console;
}

// The condition of three words from first on; a keyword without an extra word leaves the third
// word to what follows.
UnlockCondition ReadUnlockCondition(const ProgressionView& view, int first, int& next)
{
    const Console_Z& con = UnlockCon();
    const bool extra = UnlockCondition::TakesExtraWord(con.Word(first));
    UnlockCondition condition;
    condition.Parse(view, con.Word(first), con.Word(first + 1), extra ? con.Word(first + 2) : "");
    next = first + (extra ? 3 : 2);
    return condition;
}

// "UnlockNeed kind name [extra] kind name [extra]": the target opens once the requirement holds.
bool CmdUnlockNeed()
{
    ScriptManager_G* module = gData.scriptManager;
    if (module == nullptr)
        return true;
    const ProgressionView view = module->MakeProgressionView();
    int next = 0;
    UnlockEntry entry;
    entry.target = ReadUnlockCondition(view, 1, next);
    const int32_t kind = entry.target.kind;
    if (kind == UnlockCondition::kAlways || kind == UnlockCondition::kAllMissions || kind == UnlockCondition::kNone)
        return true;
    int after = 0;
    entry.requirement = ReadUnlockCondition(view, next, after);
    if (entry.requirement.kind != UnlockCondition::kNone)
        module->Progression().rules.Add(entry);
    return true;
}

// The first rule whose target is the condition of words 2 to 4, or null.
UnlockEntry* RuleOfWords(ScriptManager_G& module)
{
    const ProgressionView view = module.MakeProgressionView();
    int next = 0;
    const UnlockCondition target = ReadUnlockCondition(view, 2, next);
    UnlockList& rules = module.Progression().rules;
    const int32_t index = rules.FindTarget(target);
    return index >= 0 ? &rules[static_cast<uint32_t>(index)] : nullptr;
}

// "UnlockTT number kind name [extra]": the message shown when that target opens.
bool CmdUnlockTt()
{
    ScriptManager_G* module = gData.scriptManager;
    if (UnlockEntry* entry = module != nullptr ? RuleOfWords(*module) : nullptr) {
        int32_t message = 0;
        std::sscanf(UnlockCon().Word(1), "%d", &message);
        entry->message = message;
    }
    return true;
}

// "UnlockRTC cut-scene kind name [extra]": the cut-scene played when that target opens.
bool CmdUnlockRtc()
{
    ScriptManager_G* module = gData.scriptManager;
    if (UnlockEntry* entry = module != nullptr ? RuleOfWords(*module) : nullptr)
        std::snprintf(entry->rtc, sizeof(entry->rtc), "%s", UnlockCon().Word(1));
    return true;
}

// "UnlockPlayMission MISSION level mission kind name [extra]": every rule with that target
// launches the mission.
bool CmdUnlockPlayMission()
{
    ScriptManager_G* module = gData.scriptManager;
    if (module == nullptr)
        return true;
    const ProgressionView view = module->MakeProgressionView();
    int next = 0;
    const UnlockCondition mission = ReadUnlockCondition(view, 1, next);
    int after = 0;
    const UnlockCondition target = ReadUnlockCondition(view, next, after);
    const LevelMissionEntry* record = mission.Mission(view);
    if (record == nullptr)
        return true;
    const int32_t reference = ReferenceOfMission(module->Levels(), record);
    UnlockList& rules = module->Progression().rules;
    for (uint32_t i = 0; i < rules.Count(); ++i) {
        if (!(rules[i].target == target))
            continue;
        rules[i].playLevel = mission.value;
        rules[i].playMission = reference;
    }
    return true;
}

// "ForceUnLock any level mission": what the named mission's rules need is made to hold; a mission
// no rule opens opens at once in the current set.
bool CmdForceUnlock()
{
    ScriptManager_G* module = gData.scriptManager;
    const Console_Z& con = UnlockCon();
    if (module == nullptr)
        return true;
    auto* mission = const_cast<LevelMissionEntry*>(module->FindConditionMission(con.Word(2), con.Word(3)));
    if (mission != nullptr)
        module->Progression().rules.UnlockMission(module->MakeProgressionView(), *mission);
    return true;
}

} // namespace

void RegisterGameUnlockCommands(Console_Z& console)
{
    console.RegisterCommand("UnlockNeed", &console, &CmdUnlockNeed);
    console.RegisterCommand("UnlockTT", &console, &CmdUnlockTt);
    console.RegisterCommand("UnlockPlayMission", &console, &CmdUnlockPlayMission);
    console.RegisterCommand("UnlockRTC", &console, &CmdUnlockRtc);
    console.RegisterCommand("ForceUnLock", &console, &CmdForceUnlock);
}
