/*
 * Turns races into text and reads the short list of kept race numbers back in. The script and CSV
 * writers append to the caller's string without clearing it, so one buffer can gather many races
 * before anything is saved; the list text is built and returned whole. Names pass through one
 * cleaning step on their way into a line, so a quote or separator inside a name cannot break it.
 * Loading finds a readable file first and only then parses, which leaves the caller's list alone
 * on failure.
 */
#include "game/gps/RaceListExports.h"

#include "engine/io/ReplaceWholeFile.h"
#include "engine/kernel/AppendFormat.h"
#include "engine/kernel/DbPath.h"
#include "engine/text/TextTable.h"
#include "worldgen/roads/MapZoneSet.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// The caption of kind k is text 5600 + k.
constexpr int32_t kKindCaptionText = 5600;

double D(float value)
{
    return static_cast<double>(value);
}

// The scan is bounded by the array, so a name that fills it without a terminator still ends in
// bounds. The view points into the race and must not outlive it.
std::string_view NameOf(const RaceDesc& race)
{
    return std::string_view(race.name, strnlen(race.name, sizeof(race.name)));
}

// Truncated toward zero, held to the 32-bit range (a "tlp" line of a far point stays a number).
int TruncatedCoordinate(float value)
{
    // Casting an out-of-range float to int is undefined, so both ends are settled before the cast.
    // The negated test also catches NaN, which fails both comparisons and gives 0.
    if (!(value > -2147483648.0f))
        return value < 0.0f ? INT_MIN : 0;
    // The bound is 2^31 because INT_MAX has no exact float value. In range the cast drops the
    // fraction: -12.7 gives -12.
    return value >= 2147483648.0f ? INT_MAX : static_cast<int>(value);
}

bool ReadWholeTextFile(const std::string& path, std::string& text)
{
    // Binary mode keeps the bytes as stored, so a '\r' before the line break stays in the text;
    // the number parser stops at it as at any non-digit.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

void AppendNumberList(std::string& text, const char* command, const DynArray_Z<int32_t, 32>& values)
{
    text += command;
    // Each number brings its own trailing space, so an empty list still writes the bare command
    // and its line end.
    for (const int32_t value : values)
        AppendFormat(text, "%d ", value);
    text += '\n';
}

void AppendRotation(std::string& text, const char* command, const RaceOrientation& r)
{
    AppendFormat(text, "%s %f %f %f %f\n", command, D(r.rotation.x), D(r.rotation.y), D(r.rotation.z), D(r.w));
}

} // namespace

// Order and duplicates are kept. The lines "12abc", "-5", " 7" and "40" give 12 and 40, since a
// sign or a leading space already disqualifies a line.
void ParseKeptRaceNumbers(std::string_view text, std::vector<int32_t>& kept)
{
    kept.clear();
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        int64_t number = 0;
        size_t i = at;
        // Clamping at every digit keeps the 64-bit product small however long the digit run is;
        // 99999999999 ends as 2147483647.
        for (; i < end && text[i] >= '0' && text[i] <= '9'; ++i)
            number = std::min<int64_t>(number * 10 + (text[i] - '0'), INT32_MAX);
        if (i > at)
            kept.push_back(static_cast<int32_t>(number));
        // Steps over the line break; after a last line without one this passes the end of the text
        // and stops the loop.
        at = end + 1;
    }
}

bool LoadKeptRaceNumbers(std::vector<int32_t>& kept, const std::string& outputFolder, const std::string& dataRootFile)
{
    // Kept numbers written by a run land in the output folder; the data root ships the level's own.
    std::string text;
    std::string path;
    // The output folder's file wins as soon as it can be read, even when it is empty; the data
    // root is then not consulted and the list ends up empty.
    bool found = !outputFolder.empty() && DbPath::MakeOutputPath("keepmiss.txt", outputFolder, path) &&
                 ReadWholeTextFile(path, text);
    if (!found && !dataRootFile.empty())
        found = ReadWholeTextFile(dataRootFile, text);
    if (!found)
        return false;
    ParseKeptRaceNumbers(text, kept);
    return true;
}

std::string PlainRaceName(std::string_view name, bool forCsv)
{
    std::string plain(name.substr(0, name.find('\0')));
    // The unsigned cast matters where char is signed: accented Latin-1 bytes would otherwise be
    // negative, fall below 0x20 and be replaced. Each bad byte becomes one '_', so the length
    // stays: A;"B" gives A;_B_ for the script and A__B_ for the CSV.
    for (char& c : plain)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '"' || (forCsv && c == ';'))
            c = '_';
    return plain;
}

void WriteRaceScript(std::string& text, const MissionInfo& race)
{
    text += "EMD_Begin\n//Nom de la mission\n";
    AppendFormat(text, "EMD_SetName \"%s\"\n", PlainRaceName(NameOf(race), false).c_str());
    text += "//Mettre le nombre de tours (Circuits ou Baja uniquement)\n";
    AppendFormat(text, "EMD_SetNbLoop %d\n", race.lapCount);
    text += "//Choisir le nombre de concurrents IA\n";
    AppendFormat(text, "EMD_SetNbIA %d\n", race.aiCount);
    text += "// Mettre le temps imparti (Time Attack)\n";
    AppendFormat(text, "EMD_SetTimer %f\n", D(race.timer));
    text += "// Mettre le bonus de temps imparti au Checkpoint (Time Attack)\n";
    // The list keeps the bonus in its own field; the description's stays 0 there.
    AppendFormat(text, "EMD_SetTimerCheckBonus %f\n", D(race.keptCheckTimeBonus));
    text += "// Type de m\xE9t\xE9o\n";
    AppendFormat(text, "EMD_SetWeatherScenario %d\n", race.weatherScenario);
    text += "// Type de la course (7 = baja, 0 = automatique)\n";
    AppendFormat(text, "EMD_SetRaceScenario %d\n", race.raceScenario);
    AppendFormat(text, "EMD_SetRaceMode %d\n", race.raceMode);
    text += "//Type de vehicule IA dans la course\n";
    AppendNumberList(text, "EMD_SetFilterIA ", race.filterIA);
    text += "//Type de vehicule interdit pour le joueur\n";
    AppendNumberList(text, "EMD_SetPlayerForbiddenVehiculeFilter ", race.forbiddenVehicles);
    // The literal is split because a hex escape swallows every hex digit after it, and the
    // following 'e' is one.
    text += "//Positions depart.Checkpoints.arriv\xE9" "e\n";
    const Vec3f& s = race.startPosition;
    const Vec3f& e = race.endPosition;
    AppendFormat(text, "EMD_SetStartPos %f %f %f\n", D(s.x), D(s.y), D(s.z));
    AppendRotation(text, "EMD_SetStartRot", race.startRotation);
    AppendFormat(text, "EMD_SetEndPos %f %f %f\n", D(e.x), D(e.y), D(e.z));
    AppendRotation(text, "EMD_SetEndRot", race.endRotation);
    AppendFormat(text, "EMD_SetAIElasticParam %f %f %f\n", D(race.elasticIA[0]), D(race.elasticIA[1]),
                 D(race.elasticIA[2]));
    for (uint32_t i = 0; i < race.checkpoints.GetCount(); ++i) {
        const Vec3f& p = race.checkpoints[i];
        // Orientations and kinds may be shorter than the checkpoint list. A missing orientation is
        // written as the default one, while a missing kind leaves the eighth number off the line.
        const RaceOrientation r = i < race.orientations.GetCount() ? race.orientations[i] : RaceOrientation{};
        AppendFormat(text, "EMD_SetCheckpoint %f %f %f %f %f %f %f", D(p.x), D(p.y), D(p.z), D(r.rotation.x),
                     D(r.rotation.y), D(r.rotation.z), D(r.w));
        if (i < race.checkpointKinds.GetCount())
            AppendFormat(text, " %d", race.checkpointKinds[i]);
        text += '\n';
    }
    text += "EMD_End\n\n";
}

void WriteGeneratedRaceLine(const MissionInfo& race, const MapZoneSet* zones, std::string& text)
{
    const int32_t zone = zones != nullptr ? zones->FindZoneAtPoint(race.startPosition.x, race.startPosition.z) : -1;
    std::string zoneName = "no zone";
    if (zone >= 0) {
        const char* name = zones->Zones()[static_cast<size_t>(zone)].name;
        zoneName = PlainRaceName(std::string_view(name, strnlen(name, MapZoneSet::kNameBytes)), true);
    }
    const char* layout = "A to B";
    // Checkpoints are tested first, so a race without them is "A to B" whatever its lap count. The
    // unsigned comparison makes a negative lap count read as a huge one, hence "Circuit".
    if (race.checkpoints.GetCount() > 0)
        layout = static_cast<uint32_t>(race.lapCount) > 1 ? "Circuit" : "Checkpoints";
    AppendFormat(text, "%s;%s;tlp %d %d;%s\n", zoneName.c_str(), PlainRaceName(NameOf(race), true).c_str(),
                 TruncatedCoordinate(race.startPosition.x), TruncatedCoordinate(race.startPosition.z), layout);
}

std::string RaceListText(const std::vector<MissionInfo>& races, const TextTable& texts)
{
    std::string text;
    for (size_t i = 0; i < races.size(); ++i) {
        const MissionInfo& race = races[i];
        // The row is the position in the list, held to 24 bits, so the mask also keeps it within
        // int.
        AppendFormat(text, "%d;%s;%s;%f\n", static_cast<int>(i & 0xFFFFFFu),
                     texts.GetText(kKindCaptionText + static_cast<int32_t>(race.KindByte())),
                     PlainRaceName(NameOf(race), true).c_str(), D(race.timer));
    }
    return text;
}
