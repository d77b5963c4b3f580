/*
 * Race descriptions are turned into text made of race editor commands, one block per race.
 * WriteRaceScript settles the race scenario first, then appends the rules, the places and the
 * extras to one growing string, so the order of the calls is the order of the lines in the script.
 * The mode line depends on the scenario through WrittenRaceMode. The vehicle name list is a
 * separate, simpler text.
 */
#include "game/commands/RaceScriptWriter.h"

#include "engine/kernel/AppendFormat.h"
#include "game/vehicles/VehiclesDataMgr_G.h"

#include <cstdio>
#include <cstring>

namespace {

// Each value is followed by a space, the last one too: 3 and 7 give "EMD_SetFilterIA 3 7 " and a
// line feed. An empty list still writes its command, with no numbers after it.
void AppendRaceList(std::string& text, const char* command, const DynArray_Z<int32_t, 32>& values)
{
    text += command;
    text += ' ';
    // The longest 32-bit value takes 11 characters; with the space and the terminator that is 13,
    // so nothing is cut.
    char number[16];
    for (const int32_t value : values) {
        std::snprintf(number, sizeof(number), "%d ", value);
        text += number;
    }
    text += '\n';
}

// The %f format takes a double, and widening a float to double keeps its value exactly.
double ScriptValue(float value)
{
    return static_cast<double>(value);
}

void AppendRaceRotation(std::string& text, const char* command, const RaceOrientation& r)
{
    AppendFormat(text, "%s %f %f %f %f\n", command, ScriptValue(r.rotation.x), ScriptValue(r.rotation.y), ScriptValue(r.rotation.z), ScriptValue(r.w));
}

void AppendRaceRules(std::string& text, const RaceDesc& race)
{
    text += "//Nom de la mission\n";
    AppendFormat(text, "EMD_SetName \"%s\"\n", race.name);
    text += "//Mettre le nombre de tours (Circuits ou Baja uniquement)\n";
    AppendFormat(text, "EMD_SetNbLoop %d\n", race.lapCount);
    text += "//Choisir le nombre de concurrents IA\n";
    AppendFormat(text, "EMD_SetNbIA %d\n", race.aiCount);
    text += "// Mettre le temps imparti (Time Attack)\n";
    AppendFormat(text, "EMD_SetTimer %f\n", ScriptValue(race.timer));
    text += "// Mettre le bonus de temps imparti au Checkpoint (Time Attack)\n";
    AppendFormat(text, "EMD_SetTimerCheckBonus %f\n", ScriptValue(race.checkTimeBonus));
    text += "// Type de m\xE9t\xE9o\n";
    AppendFormat(text, "EMD_SetWeatherScenario %d\n", race.weatherScenario);
    text += "// Type de la course (7 = baja, 0 = automatique)\n";
    AppendFormat(text, "EMD_SetRaceScenario %d\n", race.raceScenario);
    text += "// Mode de la course (-1 = undefined, 0=AB, 1=Check, 2=KnockOut 3=TimeTrial 4=Circuit 5=Baja 6= Raid)\n";
    // Not race.raceMode itself: a mode of -1 is replaced by the one the scenario implies, so the
    // script can show a mode the race does not store.
    AppendFormat(text, "EMD_SetRaceMode %d\n", WrittenRaceMode(race));
    text += "//Type de vehicule IA dans la course\n";
    AppendRaceList(text, "EMD_SetFilterIA", race.filterIA);
    text += "//Type de vehicule interdits pour le joueur\n";
    AppendRaceList(text, "EMD_SetPlayerForbiddenVehiculeFilter", race.forbiddenVehicles);
    text += "//classes interdites pour le joueur ( 0=brindel 1=road 2=allroad)\n";
    AppendRaceList(text, "EMD_SetPlayerForbiddenClassFilter", race.forbiddenClasses);
    text += "//groupes interdits pour le joueur\n";
    AppendRaceList(text, "EMD_SetPlayerForbiddenGroupFilter", race.forbiddenGroups);
}

void AppendRacePlaces(std::string& text, const RaceDesc& race)
{
    // The literal is split because a hex escape takes in every hex digit that follows, and the "e"
    // after \xE9 is one.
    text += "//Positions depart.Checkpoints.arriv\xE9" "e\n";
    const Vec3f& s = race.startPosition;
    const Vec3f& e = race.endPosition;
    AppendFormat(text, "EMD_SetStartPos %f %f %f\n", ScriptValue(s.x), ScriptValue(s.y), ScriptValue(s.z));
    AppendRaceRotation(text, "EMD_SetStartRot", race.startRotation);
    AppendFormat(text, "EMD_SetEndPos %f %f %f\n", ScriptValue(e.x), ScriptValue(e.y), ScriptValue(e.z));
    AppendRaceRotation(text, "EMD_SetEndRot", race.endRotation);
    AppendFormat(text, "EMD_SetAIElasticParam %f %f %f\n", ScriptValue(race.elasticIA[0]), ScriptValue(race.elasticIA[1]),
                   ScriptValue(race.elasticIA[2]));
    // The checkpoint list sets the number of lines; the two lists beside it may be shorter. A
    // checkpoint without an orientation gets a default RaceOrientation, and one without a kind is
    // written with seven numbers instead of eight.
    for (uint32_t i = 0; i < race.checkpoints.GetCount(); ++i) {
        const Vec3f& p = race.checkpoints[i];
        const RaceOrientation r = i < race.orientations.GetCount() ? race.orientations[i] : RaceOrientation{};
        if (i < race.checkpointKinds.GetCount())
            AppendFormat(text, "EMD_SetCheckpoint %f %f %f %f %f %f %f %d\n", ScriptValue(p.x), ScriptValue(p.y), ScriptValue(p.z),
                           ScriptValue(r.rotation.x), ScriptValue(r.rotation.y), ScriptValue(r.rotation.z), ScriptValue(r.w), race.checkpointKinds[i]);
        else
            AppendFormat(text, "EMD_SetCheckpoint %f %f %f %f %f %f %f\n", ScriptValue(p.x), ScriptValue(p.y), ScriptValue(p.z),
                           ScriptValue(r.rotation.x), ScriptValue(r.rotation.y), ScriptValue(r.rotation.z), ScriptValue(r.w));
    }
}

// What the original block leaves out, written so that a saved race reads back whole.
void AppendRaceExtras(std::string& text, const RaceDesc& race)
{
    for (const float bonus : race.checkpointTimeBonuses)
        AppendFormat(text, "EMD_SetCheckpointTimerBonus %f\n", ScriptValue(bonus));
    for (const Vec2f& start : race.forcedStarts)
        AppendFormat(text, "EMD_ForceStartPosition %f %f\n", ScriptValue(start.x), ScriptValue(start.y));
    // Only the hidden state is written; a shown start and end leave no line.
    if (race.shown == 0)
        text += "EMD_HideStartEnd\n";
}

} // namespace

int32_t WrittenRaceMode(const RaceDesc& race)
{
    if (race.raceMode != -1)
        return race.raceMode;
    // Reached only for mode -1. Scenario 7 gives mode 5, which is baja in both legends of the
    // script, and scenario 5 gives mode 3. Scenario 9 falls to the default and stays -1.
    switch (race.raceScenario) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    case 4:
    case 5: return 3;
    case 6: return 4;
    case 7:
    case 8: return 5;
    default: return -1;
    }
}

std::string WriteRaceScript(RaceDescArray& races)
{
    std::string text = "\n";
    for (RaceDesc& race : races) {
        // Changed before the rules are appended, because both the scenario line and the derived
        // mode read it. The match is case-sensitive and may sit anywhere in the name, so "SCRUB"
        // counts as well. This write is why the list is not const.
        if (std::strstr(race.name, "CR") != nullptr)
            race.raceScenario = 9;
        text += "EMD_Begin\n";
        AppendRaceRules(text, race);
        AppendRacePlaces(text, race);
        AppendRaceExtras(text, race);
        text += "EMD_End\n\n\n";
    }
    return text;
}

std::string WriteVehicleNameList(const VehiclesDataMgr_G& vehicles)
{
    std::string text;
    for (int32_t i = 0; i < vehicles.Count(); ++i)
        AppendFormat(text, "%i -> \"%s\"\n", i, vehicles.entries[static_cast<size_t>(i)].pictureName);
    return text;
}
