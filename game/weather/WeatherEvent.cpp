/*
 * Runs one weather event through its life: Setup reads its parameters and box, Update ages and
 * moves it, Release returns its storm slot. The box keeps the volume's place as Setup read it,
 * while position travels along the path; GetMatrix joins the two. Release has to come before a
 * sand event is set up again, since Setup overwrites the slot number.
 */
#include "game/weather/WeatherEvent.h"

#include "engine/collision/CollisionVolData.h"
#include "engine/scene/CollisionVol_Z.h"
#include "engine/scene/Node_Z.h"
#include "game/agents/AgentParam.h"
#include "game/weather/SpecialEffectsSandTank_G.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t kClearedOnStart = 0x08000000;
constexpr uint32_t kSetOnStart = 0x10000;

Node_Z* NodeOf(Handle_Z handle)
{
    return dynamic_cast<Node_Z*>(handle.Get());
}

/// The first value of the keyword in the node's parameters, read as a C-locale decimal; false
/// without the keyword.
bool ParamValue(const Node_Z* node, const char* keyword, float& out)
{
    char value[kParamWordBytes] = {};
    if (node == nullptr || !GetAgentParam(node, keyword, value, -1, nullptr, nullptr))
        return false;
    // Text that holds no number reads as 0 and still counts as found, so such a "TIME" gives a
    // duration of 0.
    out = std::strtof(value, nullptr);
    return true;
}

} // namespace

void WeatherEvent::Setup(const PathReference& pathReference, Handle_Z volumeNode, SpecialEffectsSandTank_G* sandTank)
{
    duration = kDefaultDuration;
    sand = 0;
    finished = 0;
    elapsed = 0.0f;
    position = Vec3f();
    volume = volumeNode;
    path = pathReference;
    if (path.flag != 0) {
        float time = 0.0f;
        if (ParamValue(NodeOf(path.handle), "TIME", time))
            duration = time;
    }
    Node_Z* node = NodeOf(volumeNode);
    if (node != nullptr) {
        char word[kParamWordBytes] = {};
        if (GetAgentParam(node, "SAND", word, -1, nullptr, nullptr))
            sand = 1;
        node->flags = (node->flags & ~kClearedOnStart) | kSetOnStart;
        const auto* collision = dynamic_cast<const CollisionVol_Z*>(node->object);
        if (collision != nullptr && !collision->GetData().boxes.empty()) {
            OrientedBox world;
            VolumeBoxWorld(collision->GetData(), 0, node->GetWorldMatrix(), world);
            for (int row = 0; row < 3; ++row) {
                const Vec3f axis = world.Axis(row);
                box[row][0] = axis.x;
                box[row][1] = axis.y;
                box[row][2] = axis.z;
                box[row][3] = world.rows[row].centre;
            }
        }
    }
    // Taken after the box is filled, so an event without a path stays at the box centre.
    position = BoxCentre();
    if (sand != 0 && sandTank != nullptr)
        stormSlot = sandTank->AddStorm();
}

void WeatherEvent::Update(float dt, SpecialEffectsSandTank_G* sandTank)
{
    elapsed += dt;
    const Node_Z* node = NodeOf(volume);
    // A volume node that no longer resolves ends the event just as a hidden one does; only Setup
    // clears finished again.
    if (node == nullptr || (node->GetFlags() & Node_Z::kHidden) != 0) {
        finished = 1;
        return;
    }
    // With the default 120 s, 30 s elapsed gives f = 0.25. Past the duration f stays at 1: the
    // event rests at the path's end and is not finished by arriving there.
    if (path.flag != 0) {
        // A duration of 0 or less has the event at its path's end at once (no division by it).
        const float f = duration > 0.0f ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
        EvaluatePath(position, path, f);
    }
    if (sand != 0 && sandTank != nullptr && stormSlot >= 0)
        sandTank->PlaceStorm(stormSlot, BoxCentre());
}

void WeatherEvent::Release(SpecialEffectsSandTank_G* sandTank)
{
    if (sand != 0 && sandTank != nullptr && stormSlot >= 0)
        sandTank->RemoveStorm(stormSlot);
    // With the slot at -1 a second Release gives nothing back, and Update no longer places a
    // storm.
    stormSlot = -1;
}

bool WeatherEvent::GetMatrix(float (&out)[4][4]) const
{
    if (finished != 0)
        return false;
    // Copies all four rows, then replaces the box centre in the fourth column with the travelling
    // position; the last row stays as stored.
    std::memcpy(out, box, sizeof(box));
    out[0][3] = position.x;
    out[1][3] = position.y;
    out[2][3] = position.z;
    return true;
}
