#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/NameKey_Z.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

/// Flags of a mesh rule's first group, in record order (one byte each).
enum MeshRuleFlag : uint8_t {
    kOnHub, kNoHub, kLargeElectrical, kInTheForest, kAtTheWind, kInDeepWater, kInShallowWater, kOnLakeBeach,
    kUnsetFlag, kFarFromRoad, kOnTerra, kCloseToRoad, kOnRockyArea, kGulchSide, kRoadMiddle, kGroundNormal,
    kParalelRoad, kDownHill, kPerturbCoord, kWildField, kCultivatedField, kCountryPopulation, kTownPopulation,
    kCityPopulation, kOnTarmacRoad, kTakeStoneColor, kOnATVPark, kOnStormed, kOnIncinerated, kOnFlooded,
    kOnSanded, kOnSnowed, kNoSnowed, kNoStormed, kNoIncinerated, kNoFlooded, kNoSanded, kOnFrozen, kOnDesert,
    kOnMountain, kNoFrozen, kNoDesert, kNoMountain, kOnForest, kNoForest, kRandomRot, kNoOcclusion,
    kMeshRuleFlagCount
};

/// Road flags of a mesh rule, in record order.
enum MeshRoadFlag : uint8_t {
    kLinePosition, kRunWay, kHighWay, kBigTarmacRoad, kNormalTarmacRoad, kSmallTarmacRoad, kBigDirtRoad,
    kNormalDirtRoad, kSmallDirtRoad, kFieldRoad, kGoatPath, kShortCut, kMeshRoadFlagCount
};

/// One rule of a mesh rule file: the library mesh it places and the conditions under which it may
/// stand somewhere. Plain record; MeshRule() holds every default.
struct MeshRule {
    static constexpr size_t kNameBytes = 64;
    static constexpr uint8_t kNoList = 255;

    char name[kNameBytes] = {};
    NameKey_Z nameKey = 0;
    uint8_t list = kNoList;
    int32_t index = 0;
    float seed = 0.0f;
    float radius = -1.0f;
    float viewDistance = -1.0f;
    uint8_t libraryFlag = 0;
    uint8_t flags[kMeshRuleFlagCount] = {};
    float maxDistToRoad = 100000000.0f;
    float minDistToRoad = 0.0f;
    float groundMaxPente = 2.0f;
    float groundMaxTrou = 2.0f;
    float probability = 0.1f;
    float frequency = 100.0f;
    float phase = 0.0f;
    float crossingDist = 20.0f;
    float sideDist = 100000.0f;
    float middleDist = 100000.0f;
    float exteriorCurveMin = 0.0f;
    float exteriorCurveMax = -1000000.0f;
    float interiorCurveMin = 0.0f;
    float interiorCurveMax = -1000000.0f;
    float middleMax = 0.0f;
    float middleMin = 0.0f;
    float humidityMin = 0.0f;
    float humidityMax = 1.0f;
    float roughnessMin = 0.0f;
    float roughnessMax = 1.0f;
    uint8_t roadFlags[kMeshRoadFlagCount] = {};

    bool Has(MeshRuleFlag flag) const { return flags[flag] != 0; }
    bool Has(MeshRoadFlag flag) const { return roadFlags[flag] != 0; }
};

/// What the loaded object libraries tell of one mesh name.
struct MeshLibraryEntry {
    bool found = false;
    float radius = -1.0f;
    float viewDistance = -1.0f;
    uint32_t flags = 0;
    /// The extent value of the object's data (the bridge parts' radius).
    float extent = -1.0f;
};
/// The library look-up of a mesh name (the game's: SystemDatas_Z; the tools give their own).
using MeshLibraryLookup = std::function<MeshLibraryEntry(const char* name, NameKey_Z key)>;

/// The five mesh lists (numbers 0, 1, 2, 4 and 5; 3 is never filled) that the rule files fill,
/// and the mesh ids that name their rules (list × 4096 + index).
class MeshRuleSet {
public:
    static constexpr int kListCount = 6;
    static constexpr int kSmallList = 0, kMediumList = 1, kMiddleList = 2, kBridgeList = 4, kRoadList = 5;
    /// Field-of-view ratio the rules ask view distances for: tan(20°) / tan(42.5°).
    static constexpr float kRuleFovRatio = 0.3972f;
    static constexpr float kSeedStep = 0.02597731f;

    /// Empties the lists, adds the bridge parts, then reads AutoMesh.txt three times (lists 2, 1,
    /// 0) and RoadMesh.txt once (list 5) from the texts given; a text that is null stands for a
    /// file that could not be opened.
    void Load(const std::string* autoMesh, const std::string* roadMesh, const MeshLibraryLookup& library);
    /// Reads one rule text into list (radius range [low, high) unless list is 5).
    void ParseText(const char* text, size_t size, int list, float low, float high, const MeshLibraryLookup& library);
    void AddBridgePart(const char* name, const MeshLibraryLookup& library);
    /// Frees every list's storage.
    void Free();

    int32_t Count(int list) const { return list >= 0 && list < kListCount ? lists[list].GetCount() : 0; }
    const MeshRule& Rule(int list, int32_t index) const { return lists[list][static_cast<uint32_t>(index)]; }
    /// The rule a mesh id names; null for list 3, an id above 0x5FFF or an index past the list.
    const MeshRule* RuleOfId(uint16_t meshId) const;
    /// The name key of the rule's mesh; the key of " " for an id that names no rule.
    NameKey_Z NameKeyOfId(uint16_t meshId) const;

private:
    DynArray_Z<MeshRule> lists[kListCount];
};

/// The rule lists both generators read; loaded when the generated world comes up around the
/// camera, after the level's object libraries. Main thread loads and frees; readers run while the
/// lists stand still.
MeshRuleSet& GlobalMeshRules();
/// Reads "DB:>AutoMesh\AutoMesh.txt" and "DB:>AutoMesh\RoadMesh.txt" into the global lists,
/// radii from the loaded object libraries. A rule file that cannot be opened gives one log line.
void LoadMeshRules();
void FreeMeshRules();
NameKey_Z GetMeshNameKey(uint16_t meshId);
/// The loaded object libraries' answer for a mesh name (gData.systemDatas; none: not found).
MeshLibraryEntry LookUpLibraryMesh(const char* name, NameKey_Z key);

/// One line of the rule file format: at most 512 bytes, up to the first ";" (comment), keyword
/// then up to 16 words. Returns the bytes consumed (line plus the line ends after it); 0 at end.
struct MeshRuleLine {
    static constexpr size_t kWindow = 512;
    static constexpr int kMaxWords = 16;
    std::string keyword;
    std::string words[kMaxWords];
    int wordCount = 0;
};
size_t ReadMeshRuleLine(const char* text, size_t size, size_t position, MeshRuleLine& line);
