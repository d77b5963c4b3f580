/*
 * Turns the text of two rule files into lists of mesh placement rules and resolves 16-bit mesh ids
 * back to those rules. LoadMeshRules reads the files and hands the texts to MeshRuleSet::Load,
 * which empties the lists, adds the bridge parts and runs ParseText once for each list to fill.
 * ParseText splits lines with ReadMeshRuleLine, asks the library look-up for the mesh's size, lets
 * ApplyWord change a default rule word by word, and keeps the rule only if it still belongs to the
 * current list. A rule's position is part of its id, so ids hold only until the next load or free.
 */
#include "worldgen/decor/MeshRules.h"

#include "engine/kernel/File_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/world/SystemDatas_Z.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <vector>

namespace {

constexpr const char* kAutoMeshPath = "DB:>AutoMesh\\AutoMesh.txt";
constexpr const char* kRoadMeshPath = "DB:>AutoMesh\\RoadMesh.txt";
// Added in this order, so they take indexes 0, 1 and 2 of the bridge list when the library knows
// all three.
constexpr const char* kBridgeParts[] = {"Pont01Debut", "Pont01Motif", "Pont01Pied"};
constexpr uint16_t kLastMeshId = 0x5FFF;
constexpr uint16_t kListShift = 12;

// The flag words in record order; the empty entry is the flag no word sets.
constexpr const char* kFlagWords[kMeshRuleFlagCount] = {
    "OnHub", "NoHub", "LargeElectrical", "InTheForest", "AtTheWind", "InDeepWater", "InShallowWater",
    "OnLakeBeach", "", "FarFromRoad", "OnTerra", "CloseToRoad", "OnRockyArea", "GulchSide", "RoadMiddle",
    "GroundNormal", "ParalelRoad", "DownHill", "PerturbCoord", "WildField", "CultivatedField",
    "CountryPopulation", "TownPopulation", "CityPopulation", "OnTarmacRoad", "TakeStoneColor", "OnATVPark",
    "OnStormed", "OnIncinerated", "OnFlooded", "OnSanded", "OnSnowed", "NoSnowed", "NoStormed", "NoIncinerated",
    "NoFlooded", "NoSanded", "OnFrozen", "OnDesert", "OnMountain", "NoFrozen", "NoDesert", "NoMountain",
    "OnForest", "NoForest", "RandomRot", "NoOcclusion"};
constexpr const char* kRoadFlagWords[kMeshRoadFlagCount] = {
    "LinePosition", "RunWay", "HighWay", "BigTarmacRoad", "NormalTarmacRoad", "SmallTarmacRoad", "BigDirtRoad",
    "NormalDirtRoad", "SmallDirtRoad", "FieldRoad", "GoatPath", "ShortCut"};

// How the integer after an option's name becomes the stored float: Value keeps it, Percent turns
// 35 into 0.35, Frequency raises anything below 5 to 5, and Middle also moves the rule to the
// middle list.
enum class Conversion { Value, Percent, Frequency, Middle };
struct NumericOption {
    const char* name;
    float MeshRule::*field;
    Conversion conversion;
};
// OnTerraMiddleMax and OnTerraMiddleMin come before OnTerraMiddle only for clarity: a word
// followed by "Max" has no integer after "OnTerraMiddle" and never matches it.
const NumericOption kNumericOptions[] = {
    {"MaxDistToRoad", &MeshRule::maxDistToRoad, Conversion::Value},
    {"MinDistToRoad", &MeshRule::minDistToRoad, Conversion::Value},
    {"SideDist", &MeshRule::sideDist, Conversion::Value},
    {"ExteriorCurveMinCurve", &MeshRule::exteriorCurveMin, Conversion::Value},
    {"ExteriorCurveMaxCurve", &MeshRule::exteriorCurveMax, Conversion::Value},
    {"InteriorCurveMinCurve", &MeshRule::interiorCurveMin, Conversion::Value},
    {"InteriorCurveMaxCurve", &MeshRule::interiorCurveMax, Conversion::Value},
    {"MiddleDist", &MeshRule::middleDist, Conversion::Value},
    {"Probability", &MeshRule::probability, Conversion::Percent},
    {"CrossingDist", &MeshRule::crossingDist, Conversion::Value},
    {"Frequency", &MeshRule::frequency, Conversion::Frequency},
    {"Phase", &MeshRule::phase, Conversion::Value},
    {"GroundMaxPente", &MeshRule::groundMaxPente, Conversion::Percent},
    {"GroundMaxTrou", &MeshRule::groundMaxTrou, Conversion::Percent},
    {"HumidityMin", &MeshRule::humidityMin, Conversion::Percent},
    {"HumidityMax", &MeshRule::humidityMax, Conversion::Percent},
    {"RoughnessMin", &MeshRule::roughnessMin, Conversion::Percent},
    {"RoughnessMax", &MeshRule::roughnessMax, Conversion::Percent},
    {"OnTerraMiddleMax", &MeshRule::middleMax, Conversion::Middle},
    {"OnTerraMiddleMin", &MeshRule::middleMin, Conversion::Middle},
    {"OnTerraMiddle", &MeshRule::middleMax, Conversion::Middle},
};
struct Preset {
    const char* word;
    float MeshRule::*field;
    float value;
};
// Whole words that stand for a fixed number. They write fields that numeric options write too, so
// when a line has both, the later word wins.
const Preset kPresets[] = {
    {"VeryFlatGround", &MeshRule::groundMaxPente, 0.05f}, {"EdgyGround", &MeshRule::groundMaxPente, 1.5f},
    {"FlatGround", &MeshRule::groundMaxPente, 0.3f},      {"VeryRare", &MeshRule::probability, 0.01f},
    {"VeryFrequent", &MeshRule::probability, 1.0f},       {"FairlyRare", &MeshRule::probability, 0.05f},
    {"FairlyFrequent", &MeshRule::probability, 0.2f},
};

bool SameWord(const std::string& word, const char* name)
{
    const size_t n = std::strlen(name);
    // The empty entry of kFlagWords must match nothing, and the length test rules out mere
    // prefixes.
    if (n == 0 || word.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(word[i])) != std::tolower(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

// The integer right after the option's name (optional sign, then digits); false when the word
// does not begin with the name or no digit follows it. Out-of-range values saturate.
bool OptionInteger(const std::string& word, const char* name, long& value)
{
    const size_t n = std::strlen(name);
    if (word.size() <= n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(word[i])) != std::tolower(static_cast<unsigned char>(name[i])))
            return false;
    size_t i = n;
    bool negative = false;
    if (word[i] == '+' || word[i] == '-')
        negative = word[i++] == '-';
    if (i >= word.size() || !std::isdigit(static_cast<unsigned char>(word[i])))
        return false;
    long v = 0;
    // Stops at the first character that is no digit and ignores the rest: Probability12.5 yields
    // 12, which ApplyWord stores as 0.12.
    for (; i < word.size() && std::isdigit(static_cast<unsigned char>(word[i])); ++i)
        v = std::min<long>(v * 10 + (word[i] - '0'), INT_MAX);
    value = negative ? -v : v;
    return true;
}

// One word of a rule line; unknown words change nothing.
void ApplyWord(MeshRule& rule, const std::string& word)
{
    // Exact words are tried before the options that carry a number, and the first match ends the
    // search.
    for (int f = 0; f < kMeshRuleFlagCount; ++f) {
        if (SameWord(word, kFlagWords[f])) {
            rule.flags[f] = 1;
            // OnATVPark implies OnTerra, so a line need not name both.
            if (f == kOnATVPark)
                rule.flags[kOnTerra] = 1;
            return;
        }
    }
    for (int f = 0; f < kMeshRoadFlagCount; ++f) {
        if (SameWord(word, kRoadFlagWords[f])) {
            rule.roadFlags[f] = 1;
            return;
        }
    }
    for (const Preset& preset : kPresets) {
        if (SameWord(word, preset.word)) {
            rule.*preset.field = preset.value;
            return;
        }
    }
    for (const NumericOption& option : kNumericOptions) {
        long integer = 0;
        if (!OptionInteger(word, option.name, integer))
            continue;
        const float value = static_cast<float>(integer);
        switch (option.conversion) {
        case Conversion::Value: rule.*option.field = value; break;
        case Conversion::Percent: rule.*option.field = value * 0.01f; break;
        case Conversion::Frequency: rule.*option.field = std::max(value, 5.0f); break;
        case Conversion::Middle:
            // Zero or a negative number means the mesh's own radius: OnTerraMiddle0 on a mesh of
            // radius 12 stores 12, OnTerraMiddle30 stores 30. The radius must therefore be set
            // before the words are applied.
            rule.*option.field = value > 0.01f ? value : rule.radius;
            rule.flags[kOnTerra] = 1;
            // Overrides the list ParseText chose by radius; its later test then keeps the rule in
            // the middle pass alone.
            rule.list = MeshRuleSet::kMiddleList;
            break;
        }
        return;
    }
}

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool ReadRuleFile(const char* path, std::string& text)
{
    File_Z file(GetPlatformFile());
    if (!file.Open(0, kFileRead, path)) {
        LogF(kLogChannel, 0, ">? LoadMeshRules: cannot read %s, its meshes are not placed", path);
        return false;
    }
    const uint32_t size = file.GetSize();
    text.resize(size);
    // An empty file skips the read and counts as success with an empty text.
    if (size > 0 && !file.Read(size, text.data())) {
        LogF(kLogChannel, 0, ">? LoadMeshRules: cannot read %s, its meshes are not placed", path);
        return false;
    }
    return true;
}

} // namespace

// Finds the end of the line first, so that the returned count covers the comment and the line
// ends, then cuts the comment and splits the rest at blanks. The text "ADDMESH: Rock01 OnHub ;x"
// followed by CR and LF returns 26, with the keyword "ADDMESH:" and two words. Entries of words
// past wordCount may still hold text of an earlier line.
size_t ReadMeshRuleLine(const char* text, size_t size, size_t position, MeshRuleLine& line)
{
    line.keyword.clear();
    line.wordCount = 0;
    if (position >= size)
        return 0;
    // A line longer than the window is taken in pieces: the next call starts 512 bytes further on
    // and reads the remainder as a new line.
    const size_t window = std::min(MeshRuleLine::kWindow, size - position);
    const char* bytes = text + position;
    size_t length = 0;
    while (length < window && !IsLineEnd(bytes[length]))
        ++length;
    size_t consumed = length;
    // Empty lines that follow are swallowed too. At least one byte is consumed whenever position
    // is below size, so the caller's loop moves on and 0 can only mean the end.
    while (consumed < window && IsLineEnd(bytes[consumed]))
        ++consumed;
    const char* comment = static_cast<const char*>(std::memchr(bytes, ';', length));
    if (comment != nullptr)
        length = static_cast<size_t>(comment - bytes);
    size_t i = 0;
    // A line that begins with a blank gets an empty keyword, which ParseText skips.
    while (i < length && !IsBlank(bytes[i]))
        ++i;
    line.keyword.assign(bytes, i);
    // Words past the sixteenth are dropped; a rule line thus has room for fifteen after the mesh
    // name.
    while (line.wordCount < MeshRuleLine::kMaxWords) {
        while (i < length && IsBlank(bytes[i]))
            ++i;
        if (i >= length)
            break;
        const size_t start = i;
        while (i < length && !IsBlank(bytes[i]))
            ++i;
        line.words[line.wordCount++].assign(bytes + start, i - start);
    }
    return consumed;
}

void MeshRuleSet::AddBridgePart(const char* name, const MeshLibraryLookup& library)
{
    const NameKey_Z key = NameKeyOf(name);
    // An empty look-up counts as not found; calling an empty std::function would throw.
    const MeshLibraryEntry entry = library ? library(name, key) : MeshLibraryEntry{};
    // A missing part takes no slot, so the parts after it move down one index.
    if (!entry.found)
        return;
    MeshRule rule;
    rule.index = static_cast<int32_t>(lists[kBridgeList].GetCount());
    rule.list = kBridgeList;
    std::strncpy(rule.name, name, MeshRule::kNameBytes - 1);
    rule.nameKey = key;
    rule.radius = entry.extent;
    lists[kBridgeList].Add(rule);
}

void MeshRuleSet::ParseText(const char* text, size_t size, int list, float low, float high,
                            const MeshLibraryLookup& library)
{
    if (list < 0 || list >= kListCount)
        return;
    MeshRuleLine line;
    size_t position = 0;
    for (size_t used = ReadMeshRuleLine(text, size, position, line); used != 0;
         position += used, used = ReadMeshRuleLine(text, size, position, line)) {
        if (!SameWord(line.keyword, "ADDMESH:") || line.wordCount == 0)
            continue;
        const std::string& name = line.words[0];
        const NameKey_Z key = NameKeyOf(name.c_str());
        const MeshLibraryEntry entry = library ? library(name.c_str(), key) : MeshLibraryEntry{};
        MeshRule rule;
        rule.radius = entry.found ? entry.radius : -1.0f;
        rule.viewDistance = entry.found ? entry.viewDistance : -1.0f;
        // The road list ignores the radius. The others need low <= radius < high, so a radius of
        // exactly 10 goes to the medium list, and a mesh the library lacks, at -1, fits neither
        // the small nor the medium range. The choice is provisional, since a word applied below
        // may still pick the middle list.
        rule.list = list == kRoadList || (low <= rule.radius && rule.radius < high) ? static_cast<uint8_t>(list)
                                                                                     : MeshRule::kNoList;
        if (name.size() >= MeshRule::kNameBytes)
            LogF(kLogChannel, 0, ">? LoadMeshRules: mesh name %.63s... is %zu characters long, cut to 63",
                 name.c_str(), name.size());
        std::memcpy(rule.name, name.data(), std::min(name.size(), MeshRule::kNameBytes - 1));
        // The key comes from the full name, even where the stored name is cut.
        rule.nameKey = key;
        rule.libraryFlag = static_cast<uint8_t>((entry.flags >> 11) & 1u);
        for (int w = 1; w < line.wordCount; ++w)
            ApplyWord(rule, line.words[w]);
        // The AutoMesh text is parsed three times, and this test leaves each pass only its own
        // share of the lines.
        if (rule.list != list)
            continue;
        // Taken after the test above, so dropped lines leave no gaps in the indexes or in the
        // seeds made from them.
        rule.index = static_cast<int32_t>(lists[list].GetCount());
        rule.seed = static_cast<float>(rule.index) * kSeedStep;
        lists[list].Add(rule);
    }
}

void MeshRuleSet::Load(const std::string* autoMesh, const std::string* roadMesh, const MeshLibraryLookup& library)
{
    // Cleared first, so a second load replaces the rules instead of adding to them.
    for (auto& list : lists)
        list.Clear();
    for (const char* part : kBridgeParts)
        AddBridgePart(part, library);
    if (autoMesh != nullptr) {
        // The range [-1000, -1000) is empty, so only an OnTerraMiddle word can bring a rule into
        // this list.
        ParseText(autoMesh->data(), autoMesh->size(), kMiddleList, -1000.0f, -1000.0f, library);
        ParseText(autoMesh->data(), autoMesh->size(), kMediumList, 10.0f, 1000.0f, library);
        ParseText(autoMesh->data(), autoMesh->size(), kSmallList, 0.0f, 10.0f, library);
    }
    if (roadMesh != nullptr)
        ParseText(roadMesh->data(), roadMesh->size(), kRoadList, 0.0f, 0.0f, library);
}

void MeshRuleSet::Free()
{
    for (auto& list : lists)
        list.Free();
}

const MeshRule* MeshRuleSet::RuleOfId(uint16_t meshId) const
{
    // The top four bits are the list and the low twelve the index: 0x2005 is rule 5 of list 2.
    const int list = meshId >> kListShift;
    const uint32_t index = meshId & 0xFFFu;
    // The id is tested first because list numbers 6 to 15 fit in four bits but lie outside the
    // array.
    if (meshId > kLastMeshId || list == 3 || index >= lists[list].GetCount())
        return nullptr;
    return &lists[list][index];
}

NameKey_Z MeshRuleSet::NameKeyOfId(uint16_t meshId) const
{
    const MeshRule* rule = RuleOfId(meshId);
    return rule != nullptr ? rule->nameKey : NameKeyOf(" ");
}

MeshRuleSet& GlobalMeshRules()
{
    static MeshRuleSet rules;
    return rules;
}

MeshLibraryEntry LookUpLibraryMesh(const char*, NameKey_Z key)
{
    MeshLibraryEntry entry;
    const SystemDatas_Z* datas = gData.systemDatas;
    if (datas == nullptr)
        return entry;
    entry.radius = datas->GetLibObjectRadius(key);
    entry.found = entry.radius != -1.0f;
    if (!entry.found)
        return entry;
    entry.extent = entry.radius;
    entry.viewDistance = datas->GetLibObjectViewDistance(key, MeshRuleSet::kRuleFovRatio);
    entry.flags = datas->GetLibObjectFlags(key);
    return entry;
}

void LoadMeshRules()
{
    std::string autoMesh;
    std::string roadMesh;
    // Both texts are read before the lists are touched, and each result is passed on separately,
    // so one unreadable file still lets the other load.
    const bool haveAuto = ReadRuleFile(kAutoMeshPath, autoMesh);
    const bool haveRoad = ReadRuleFile(kRoadMeshPath, roadMesh);
    GlobalMeshRules().Load(haveAuto ? &autoMesh : nullptr, haveRoad ? &roadMesh : nullptr, &LookUpLibraryMesh);
}

void FreeMeshRules()
{
    GlobalMeshRules().Free();
}

NameKey_Z GetMeshNameKey(uint16_t meshId)
{
    return GlobalMeshRules().NameKeyOfId(meshId);
}
