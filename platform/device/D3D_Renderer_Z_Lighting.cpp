/*
 * Turns an object's lights, ambient colour and fog into constant packets for the draw records that
 * follow. SetObjectLighting is the way in: it sets the omni lights through SetOmniLights, settles
 * the sun and ambient colours, fills the light and fog packets and binds the radiosity textures.
 * Packets come from a pool with old contents, so registers are written even for lights and fog the
 * object lacks.
 */
#include "engine/render/DrawInfo.h"
#include "platform/device/D3D_Renderer_Z.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRadiosityReferenceFirst = 2;
constexpr int kSpotMapReferenceFirst = 10;
constexpr uint8_t kLightOverrideFreeLayer = 2;

// Omni lights of lighting types 0 and 1 stay a single light when there is one; every other case
// fills the three slots, so the added passes never read a light of an earlier object.
bool FillsOmniSlots(uint8_t lightingType, int32_t count)
{
    return !((lightingType == 0 || lightingType == 1) && count == 1);
}

PacketType OmniSlot(int32_t i)
{
    // Relies on the omni packet types following one another in PacketType.
    return static_cast<PacketType>(PacketIndex(PacketType::Omni0) + i);
}

Float4 Direction4(const Vec3f& v, float w)
{
    return {v.x, v.y, v.z, w};
}

// The direction in the node's own frame: the shaders light the object's own normals.
Vec3f LocalDirection(const DrawInfo& info, const Vec3f& world)
{
    return info.hasNode ? Quat::InvRotateVector(info.nodeRotation, world) : world;
}

} // namespace

void D3D_Renderer_Z::SetOmniLights(const DrawInfo& info)
{
    // Zeroed ahead of the early return, so an object without omni lights does not keep the count
    // of the one before.
    drawState.packets.lightCount = 0;
    if (info.omniCount <= 0)
        return;
    drawState.packets.Set(PacketType::Omni0, &packetManager.GetNullOmni());
    const bool radiosity = drawState.textures[kRadiosityReferenceFirst] != nullptr ||
                           drawState.textures[kRadiosityReferenceFirst + 1] != nullptr;
    const int32_t count = std::min(info.omniCount, DrawInfo::kMaxOmniLights);
    for (int32_t i = 0; i < count; ++i) {
        const OmniLightInstance& light = info.omni[i];
        auto& packet = AllocPacketAs<OmniConstant_Z>(OmniSlot(i));
        // Without radiosity both factors are 1. With it, a light adds diffuse or specular light
        // only if its flag for that says so, and otherwise gets a 0.
        const float diffuse =
            !radiosity || (light.flags & OmniLightInstance::kFlagDiffuseOverRadiosity) != 0 ? 1.0f : 0.0f;
        const float specular =
            !radiosity || (light.flags & OmniLightInstance::kFlagSpecularOverRadiosity) != 0 ? 1.0f : 0.0f;
        packet.reg[0] = Direction4(light.position, light.ranges[0]);
        packet.reg[1] = {light.second.x, light.second.y, light.second.z, diffuse};
        packet.reg[2] = Direction4(light.colour, specular);
        packet.reg[3] = {light.ranges[1], light.ranges[2], light.ranges[3], 0.0f};
        // Registers 4 to 7 take the first spot matrix and 8 to 11 the second.
        for (int r = 0; r < 4; ++r) {
            packet.reg[4 + r] = light.spotMatrices[0][r];
            packet.reg[8 + r] = light.spotMatrices[1][r];
        }
        drawState.textures[kSpotMapReferenceFirst + i] = light.projectedBitmap;
        ++drawState.packets.lightCount;
    }
    // With lighting type 2 and one light, the slots after the first get the null omni; with type 0
    // and one light they are left as they are.
    if (!FillsOmniSlots(lightingType, count))
        return;
    for (int32_t i = count; i < DrawInfo::kMaxOmniLights; ++i)
        drawState.packets.Set(OmniSlot(i), &packetManager.GetNullOmni());
}

bool D3D_Renderer_Z::SetObjectLighting(const DrawInfo& info)
{
    SetOmniLights(info);
    const LightEnvironment& environment = info.environment;
    Vec3f sun = environment.sunColour;
    Vec3f ambient = environment.ambientColour;
    // The first flag overrides on all layers, the second on all but layer 2.
    const bool overridden = (info.objectFlags & DrawInfo::kObjectOverrideLight) != 0 ||
                            ((info.objectFlags & DrawInfo::kObjectOverrideOutsideLayer2) != 0 &&
                             drawState.subKind != kLightOverrideFreeLayer);
    // Done before the packet is filled, so the override colours are still multiplied by sunScale
    // and ambientScale below.
    if (overridden)
        OverrideLightColours(sun, ambient, environment);
    auto& light = AllocPacketAs<LightConstant_Z>(PacketType::Light);
    light.reg[0] = Direction4(lightCameraPosition, info.alpha);
    light.reg[1] = Direction4(LocalDirection(info, environment.sunDirection), info.hasNode ? info.nodeScale : 1.0f);
    // Passing the register's own w back in changes the colour and leaves that component as it was.
    light.reg[2] = Direction4(sun * sunScale, light.reg[2].w);
    light.reg[3] = Direction4(ambient * ambientScale, light.reg[3].w);
    // Pool packets keep last frame's values: without a secondary light its registers are zero.
    if (info.secondary != nullptr) {
        light.reg[4] = Direction4(LocalDirection(info, info.secondary->direction), light.reg[4].w);
        light.reg[5] = Direction4(info.secondary->colour, light.reg[5].w);
        light.reg[6] = info.secondary->third;
    }
    else {
        light.reg[4] = Direction4(Vec3f{}, light.reg[4].w);
        light.reg[5] = Direction4(Vec3f{}, light.reg[5].w);
        light.reg[6] = Float4{};
    }
    if (!overridden)
        light.reg[5].w = environment.extra;

    auto& fog = AllocPacketAs<FogConstant_Z>(PacketType::Fog);
    if (info.fog != nullptr && info.fog->enabled) {
        Vec3f n = info.fog->normal;
        const float length = n.Length();
        // A normal of zero length is left as it is, which avoids a division by zero. Normal (0, 2,
        // 0) and point (0, 5, 0) give the plane (0, 1, 0, -5), so a point at height 8 lies 3 in
        // front of it.
        if (length > 0.0f)
            n = n / length;
        fog.reg[0] = Direction4(n, -(n.x * info.fog->point.x + n.y * info.fog->point.y + n.z * info.fog->point.z));
        fog.reg[1] = info.fog->colour;
    }
    else {
        fog.reg[0] = Float4{};
        fog.reg[1] = {0.0f, 0.0f, 0.0f, 1.0f};
    }

    for (int i = 0; i < 2; ++i)
        BindTexture(info.radiosity[i], kRadiosityReferenceFirst + i);
    // True tells the caller that the object is see-through; the same alpha went into w of light
    // register 0.
    return info.alpha < 1.0f;
}
