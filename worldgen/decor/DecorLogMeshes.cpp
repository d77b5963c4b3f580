/*
 * Prints the mesh rules and the shared mesh instances placed from them. Rules are written from a
 * given rule set, with flag names taken from tables that run parallel to the rule's flag arrays.
 * Instances come from the context's mesh cell store; each one's mesh id leads back to its rule in
 * the global set, and its primitive id leads through the draw queue to height, yaw and colour.
 */
#include "engine/render/WorldPrimitive.h"
#include "worldgen/decor/DecorLog.h"
#include "worldgen/decor/MeshInstances.h"
#include "worldgen/decor/MeshRules.h"
#include "worldgen/decor/cA_BaseDecorObject.h"
#include "worldgen/terrain/GenWorldContext.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace {

// Entry f names MeshRule::flags[f], so the order must follow that array. A surplus name fails to
// compile, but a shortage leaves null pointers at the end that would reach the %s below.
constexpr const char* kRuleFlagNames[kMeshRuleFlagCount] = {
    "OnHub", "NoHub", "LargeElectrical", "InTheForest", "AtTheWind", "InDeepWater", "InShallowWater",
    "OnLakeBeach", "Unset", "FarFromRoad", "OnTerra", "CloseToRoad", "OnRockyArea", "GulchSide", "RoadMiddle",
    "GroundNormal", "ParalelRoad", "DownHill", "PerturbCoord", "WildField", "CultivatedField",
    "CountryPopulation", "TownPopulation", "CityPopulation", "OnTarmacRoad", "TakeStoneColor", "OnATVPark",
    "OnStormed", "OnIncinerated", "OnFlooded", "OnSanded", "OnSnowed", "NoSnowed", "NoStormed", "NoIncinerated",
    "NoFlooded", "NoSanded", "OnFrozen", "OnDesert", "OnMountain", "NoFrozen", "NoDesert", "NoMountain",
    "OnForest", "NoForest", "RandomRot", "NoOcclusion"};
// Parallel to MeshRule::roadFlags in the same way.
constexpr const char* kRoadFlagNames[kMeshRoadFlagCount] = {
    "LinePosition", "RunWay", "HighWay", "BigTarmacRoad", "NormalTarmacRoad", "SmallTarmacRoad", "BigDirtRoad",
    "NormalDirtRoad", "SmallDirtRoad", "FieldRoad", "GoatPath", "ShortCut"};

// Pairs a label with a pointer to member, so one loop can read the same field from both a rule and
// the defaults.
struct NumberField {
    const char* name;
    float MeshRule::*field;
};
constexpr NumberField kNumbers[] = {
    {"MaxDistToRoad", &MeshRule::maxDistToRoad}, {"MinDistToRoad", &MeshRule::minDistToRoad},
    {"GroundMaxPente", &MeshRule::groundMaxPente}, {"GroundMaxTrou", &MeshRule::groundMaxTrou},
    {"Probability", &MeshRule::probability},     {"Frequency", &MeshRule::frequency},
    {"Phase", &MeshRule::phase},                 {"CrossingDist", &MeshRule::crossingDist},
    {"SideDist", &MeshRule::sideDist},           {"MiddleDist", &MeshRule::middleDist},
    {"ExteriorCurveMinCurve", &MeshRule::exteriorCurveMin}, {"ExteriorCurveMaxCurve", &MeshRule::exteriorCurveMax},
    {"InteriorCurveMinCurve", &MeshRule::interiorCurveMin}, {"InteriorCurveMaxCurve", &MeshRule::interiorCurveMax},
    {"MiddleMax", &MeshRule::middleMax},         {"MiddleMin", &MeshRule::middleMin},
    {"HumidityMin", &MeshRule::humidityMin},     {"HumidityMax", &MeshRule::humidityMax},
    {"RoughnessMin", &MeshRule::roughnessMin},   {"RoughnessMax", &MeshRule::roughnessMax}};

[[gnu::format(printf, 2, 3)]] void Append(std::string& out, const char* format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    out += line;
}

void AppendRule(std::string& out, const MeshRule& rule)
{
    Append(out, "rule %u %d %s seed %.8g radius %g view %g flags", rule.list, rule.index, rule.name,
           double(rule.seed), double(rule.radius), double(rule.viewDistance));
    for (int f = 0; f < kMeshRuleFlagCount; ++f)
        if (rule.flags[f] != 0)
            Append(out, " %s", kRuleFlagNames[f]);
    for (int f = 0; f < kMeshRoadFlagCount; ++f)
        if (rule.roadFlags[f] != 0)
            Append(out, " %s", kRoadFlagNames[f]);
    out += " options";
    // A default-constructed rule is the reference, so a changed default in MeshRule changes which
    // options are printed. The comparison is exact, which suits values left untouched since
    // construction.
    const MeshRule defaults;
    for (const NumberField& number : kNumbers)
        if (rule.*number.field != defaults.*number.field)
            Append(out, " %s=%g", number.name, double(rule.*number.field));
    out += "\n";
}

} // namespace

namespace decorlog {

std::string MeshRulesText(const MeshRuleSet& rules)
{
    std::string out;
    // The list numbers have a gap: 3 is not among the five lists, so a plain count from 0 to 4
    // would be wrong.
    for (int list : {0, 1, 2, 4, 5}) {
        Append(out, "list %d rules %d\n", list, rules.Count(list));
        for (int32_t i = 0; i < rules.Count(list); ++i)
            AppendRule(out, rules.Rule(list, i));
    }
    return out;
}

std::string MeshInstancesText(GenWorldContext& context, const cA_BaseDecorObject* object)
{
    MeshCellStore* store = MeshCellsOf(context);
    if (store == nullptr)
        return "mesh instances: none (no decor)\n";
    std::string out;
    // Without an object every id passes. With one, its ids are searched linearly for each
    // instance, so the cost grows with the product of both counts.
    const auto listed = [object](uint16_t id) {
        if (object == nullptr)
            return true;
        for (uint32_t i = 0; i < object->PrimitiveIdCount(); ++i)
            if (object->PrimitiveId(i) == id)
                return true;
        return false;
    };
    uint32_t count = 0;
    for (int b = 0; b < MeshCellStore::kBuckets; ++b) {
        const auto& bucket = store->Bucket(b);
        // Links are indices and 0 ends the chain, so 0 cannot be a valid record.
        for (uint16_t i = bucket.GetHead(); i != 0; i = bucket.Next(i)) {
            const MeshInstanceRecord& record = bucket[i];
            const uint16_t id = static_cast<uint16_t>(record.primitiveId);
            if (!listed(id))
                continue;
            ++count;
            const uint16_t meshId = static_cast<uint16_t>(record.meshId);
            const MeshRule* rule = GlobalMeshRules().RuleOfId(meshId);
            // A mesh id packs the list into the bits above the low 12 and the rule number into
            // those 12: 0x2005 is list 2, rule 5. RuleOfId may give null, and a blank then stands
            // in for the name.
            Append(out, "mesh list %u rule %u %s at %.2f", meshId >> 12, meshId & 0xFFFu, rule ? rule->name : " ",
                   double(record.x));
            DrawCommandQueue& queue = context.DrawQueue();
            const uint16_t item = queue.SlotItem(id);
            // The record itself holds x and z, but height, yaw and colour are read from the
            // primitive. Until that is in the store the line shows "?" for the height and ends its
            // placement with "pending".
            if (item != 0 && queue.Store().Primitives().IsLinked(item)) {
                const WorldPrimitive& p = queue.Store().Primitive(item);
                // Yaw is the angle of the transform's third row about the vertical axis, with x
                // passed first to atan2: a forward of (0, 0, 1) gives 0 and (1, 0, 0) gives 1.571.
                const Vec3f forward = p.transform.Row(2);
                Append(out, " %.2f %.2f yaw %.3f colour %08X", double(p.sphere[1]), double(record.z),
                       double(std::atan2(forward.x, forward.z)), p.ownerWords[1]);
            } else {
                Append(out, " ? %.2f pending", double(record.z));
            }
            Append(out, " id %u primitive %u users %d\n", meshId, id, record.users);
        }
    }
    Append(out, "mesh instances %u\n", count);
    return out;
}

} // namespace decorlog
