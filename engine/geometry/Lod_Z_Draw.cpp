/*
 * Picks one level of a level-of-detail object and draws it. Draw calls PrepareDraw, which has
 * ComputeDrawFade work out distance, opacity and wanted level and then has ChooseLevel settle on a
 * level; DrawLevel passes the context on to that level's object. Opacity and wanted level travel
 * in the context as drawAlpha and lodLevel, so the order of these steps matters.
 */
#include "engine/geometry/Lod_Z.h"

#include "engine/geometry/LodData_Z.h"
#include "engine/kernel/DebugFlags.h"
#include "engine/kernel/Globals.h"
#include "engine/render/DrawContext.h"
#include "engine/scene/Node_Z.h"

#include <bit>
#include <cstring>

namespace {

// Below this opacity nothing is drawn; below the floor no level is even asked for.
constexpr float kLodDrawCutOpacity = 0.01f;
constexpr float kLodRequestFloor = -50.0f;
constexpr int32_t kLodNumberedPasses = 4;

} // namespace

int32_t Lod_Z::LevelOfRatio(float x, int32_t first, int32_t last)
{
    // The binary exponent of the ratio plus one, straight from its bits: each doubling of the
    // distance moves one level coarser, without a logarithm.
    const uint32_t bits = std::bit_cast<uint32_t>(x);
    if ((bits & 0x80000000u) != 0)
        return last;
    // The exponent field is 127 for ratios from 1 up to 2, so before the clamp 0.7 gives level 0,
    // 1.5 gives 1, 3 gives 2 and 5 gives 3. Infinity and NaN have field 255 and end at the last
    // level.
    const int32_t level = static_cast<int32_t>((bits >> 23) & 0xFFu) - 126;
    return level < first ? first : level > last ? last : level;
}

void Lod_Z::AllowedLevels(uint32_t dataFlags, int32_t pass, int32_t count, int32_t& first, int32_t& last)
{
    // Passes 0 to 3 each have their own bit, found by shifting; for another pass number the shift
    // would test an unrelated bit or be undefined.
    const bool numbered = pass >= 0 && pass < kLodNumberedPasses;
    if (numbered && (dataFlags & (LodData_Z::kFlagLevel0Only << pass)) != 0) {
        first = last = 0;
        return;
    }
    last = count - 1;
    // Skipping level 0 needs a second level, so an object with a single level keeps it. A count of
    // 0 gives first 0 and last -1, a case PrepareDraw avoids by leaving early.
    first = numbered && (dataFlags & (LodData_Z::kFlagSkipLevel0 << pass)) != 0 && last >= 1 ? 1 : 0;
}

float Lod_Z::ComputeDrawFade(DrawContext& context, ObjectDatas_Z* datas, int32_t& level, float& second)
{
    const Node_Z* node = context.currentNode;
    if (node == nullptr || node->worldMatrix == nullptr)
        return 0.0f;
    const Vec3f camera(context.cameraPosition.x, context.cameraPosition.y, context.cameraPosition.z);
    const float d = (node->GetWorldMatrix().Translation() - camera).Length();
    const float z = node->bounds.radius * context.sizeScale;
    const float opacity = node->extraFactors[3];
    // With no fade setting and a node opacity of 1 or more, drawAlpha keeps what the caller put
    // there, which is why PrepareDraw sets it to 1 first.
    if (fadeDistance != 0.0f || cullFactor != 0.0f || nearFade != 0.0f || opacity < 1.0f)
        context.drawAlpha = opacity == 0.0f ? 0.0f
                                            : DistanceFade(fadeDistance, nearFade, cullFactor, context.lodFactor, z,
                                                           d, opacity);
    const LodData_Z* data = DataOf(datas);
    int32_t first = 0;
    int32_t last = 0;
    AllowedLevels(data != nullptr ? data->GetFlags() : 0, context.passNumber, static_cast<int32_t>(levels.GetCount()),
                  first, last);
    context.lodLevel = LevelOfRatio(d / (context.levelScale * levelDistance * z), first, last);
    level = first;
    second = static_cast<float>(last);
    return d;
}

int32_t Lod_Z::ChooseLevel(LodData_Z* data, int32_t wanted, int32_t first, int32_t last, float d)
{
    return LodData_Z::ChooseLevelOf(*this, data, wanted, first, last, d);
}

int32_t Lod_Z::PrepareDraw(DrawContext& context, ObjectDatas_Z* datas, float& distance)
{
    distance = 0.0f;
    const Node_Z* node = context.currentNode;
    if (levels.GetCount() == 0 || node == nullptr || node->worldMatrix == nullptr)
        return -1;
    LodData_Z* data = DataOf(datas);
    context.drawAlpha = 1.0f;
    int32_t first = 0;
    float lastLevel = 0.0f;
    distance = ComputeDrawFade(context, datas, first, lastLevel);
    const auto last = static_cast<int32_t>(lastLevel);
    if (data != nullptr && (data->GetFlags() & LodData_Z::kFlagClearObjectWord) != 0)
        context.objectWord = 0;
    // An opacity from -50 up to 0.01 still goes on to the choice, so a level can be requested
    // although Draw then draws nothing. The negated test stops NaN as well.
    if (!(context.drawAlpha >= kLodRequestFloor))
        return -1;
    const int32_t chosen = ChooseLevel(data, context.lodLevel, first, last, distance);
    if (chosen >= 0)
        return chosen;
    if ((gData.debugFlags[1] & kDebugFlagHighStreamPoping) != 0) {
        context.drawAlpha = 1.0f;
        return last;
    }
    context.drawAlpha = 0.0f;
    return -1;
}

void Lod_Z::Draw(DrawContext& context, ObjectDatas_Z* datas)
{
    float distance = 0.0f;
    const int32_t chosen = PrepareDraw(context, datas, distance);
    if (chosen < 0 || context.drawAlpha < kLodDrawCutOpacity)
        return;
    const LodData_Z* data = DataOf(datas);
    if (data != nullptr) {
        if (data->lightRecord)
            if (BaseObject_Z* light = data->lightRecord->light.Get())
                context.lightData = light;
        data->HandExtraToAgent(context);
    }
    DrawLevel(context, data, chosen);
}

void Lod_Z::DrawLevel(DrawContext& context, const LodData_Z* data, int32_t level)
{
    Object_Z* object = nullptr;
    ObjectDatas_Z* levelData = nullptr;
    // The comparison with this keeps an object listed as its own level from drawing itself without
    // end.
    if (level < 0 || !LevelPair(data, static_cast<uint32_t>(level), object, levelData) || object == this)
        return;
    const uint32_t saved = object->flags;
    object->flags |= flags & kFlagPassedOn;
    object->Draw(context, levelData);
    // The whole flag word is put back, so the passed-on bit does not stay on the level object for
    // its later draws.
    object->flags = saved;
}
