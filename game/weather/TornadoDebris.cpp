/*
 * Chooses what a tornado throws and works out how the piece starts. A Pick function turns one
 * random draw into an item's key and its kind, and PlanDebrisLaunch turns that kind and the scene
 * into a start point, velocities and switches. Large and small pieces leave from the tornado,
 * while cars and trailers drop in ahead of the moving vehicle. Nothing is kept between calls, so
 * equal draws give equal results.
 */
#include "game/weather/TornadoDebris.h"

#include <algorithm>
#include <cmath>

namespace {

struct DebrisTableItem {
    const char* name;
    DebrisKind kind;
};

constexpr DebrisTableItem kTreeDebris[6] = {
    {"IT_Arbre01", DebrisKind::Large}, {"IT_Arbre02", DebrisKind::Large}, {"IT_Arbre03", DebrisKind::Large},
    {"IT_Arbre04", DebrisKind::Large}, {"IT_Arbre05", DebrisKind::Large}, {"IT_Arbre06", DebrisKind::Large},
};

// The scale passed by the matching Pick function must follow the number of items, here 10.9 for
// 11; with the old scale an added last item would not be drawn.
constexpr DebrisTableItem kForestDebris[11] = {
    {"IT_DYN_PierreG", DebrisKind::Large},      {"IT_DYN_PierreM", DebrisKind::Small},
    {"IT_DYN_PierreP", DebrisKind::Small},      {"IT_Arbre01", DebrisKind::Large},
    {"IT_Arbre02", DebrisKind::Large},          {"IT_Arbre03", DebrisKind::Large},
    {"IT_Arbre04", DebrisKind::Large},          {"IT_Arbre05", DebrisKind::Large},
    {"IT_Arbre06", DebrisKind::Large},          {"IT_DYN_VoitureThrow", DebrisKind::Car},
    {"RemorqueCheval02", DebrisKind::HorseTrailer},
};

constexpr DebrisTableItem kOpenDebris[11] = {
    {"IT_DYN_PierreG", DebrisKind::Large},      {"IT_DYN_PierreM", DebrisKind::Small},
    {"IT_DYN_PierreP", DebrisKind::Small},      {"IT_DYN_PlaqueBoisG", DebrisKind::Large},
    {"IT_DYN_PlaqueBoisM", DebrisKind::Small},  {"IT_DYN_PlaqueBoisP", DebrisKind::Small},
    {"IT_DYN_BarreBoisG", DebrisKind::Large},   {"IT_DYN_BarreBoisM", DebrisKind::Small},
    {"IT_DYN_BarreBoisP", DebrisKind::Small},   {"IT_DYN_VoitureThrow", DebrisKind::Car},
    {"RemorqueCheval02", DebrisKind::HorseTrailer},
};

template <size_t N>
DebrisKind PickFromTable(const DebrisTableItem (&table)[N], float scale, float r, NameKey_Z& key)
{
    // The scale keeps the last index a little less likely; a draw of 1 or more (never made by the
    // generator) still names the last item.
    const auto index = std::clamp(static_cast<int32_t>(std::floor(r * scale)), 0, static_cast<int32_t>(N) - 1);
    // For the forest table a draw of 0.5 gives 5.45, so index 5, the item IT_Arbre03.
    key = NameKeyOf(table[index].name);
    return table[index].kind;
}

const Vec3f kDebrisUp(0.0f, 1.0f, 0.0f);
const Vec3f kDebrisDown(0.0f, -1.0f, 0.0f);

Vec3f DebrisFlatDirection(const Vec3f& v)
{
    const Vec3f flat(v.x, 0.0f, v.z);
    const float length = std::sqrt(flat.LengthSqXZ());
    // A vector with no horizontal part comes back as zero instead of being divided by zero.
    return length > 0.0f ? flat * (1.0f / length) : flat;
}

Vec3f DebrisUnit(const Vec3f& v)
{
    const float length = v.Length();
    return length > 0.0f ? v * (1.0f / length) : v;
}

/// d with its height replaced by lift times its horizontal length, set to length 1.
Vec3f DebrisLifted(const Vec3f& d, float lift)
{
    // The old height is dropped: (3, 9, 4) with a lift of 0.1 becomes (3, 0.5, 4) before it is set
    // to length 1.
    return DebrisUnit(Vec3f(d.x, lift * std::sqrt(d.LengthSqXZ()), d.z));
}

} // namespace

DebrisKind PickTreeDebris(float r, NameKey_Z& key)
{
    return PickFromTable(kTreeDebris, 5.9f, r, key);
}

DebrisKind PickForestDebris(float r, NameKey_Z& key)
{
    return PickFromTable(kForestDebris, 10.9f, r, key);
}

DebrisKind PickOpenDebris(float r, NameKey_Z& key)
{
    return PickFromTable(kOpenDebris, 10.9f, r, key);
}

DebrisLaunch PlanDebrisLaunch(DebrisKind kind, const DebrisThrowScene& s, bool near, const float (&draws)[3])
{
    DebrisLaunch out;
    Vec3f u;
    switch (kind) {
    case DebrisKind::Large: {
        // Thrown from 10 out of the tornado's centre straight towards the vehicle at speed 20,
        // rising slightly. The draw shifts the start sideways by up to 2.5 either way, since 5 ×
        // (0 - 0.5) = -2.5.
        u = DebrisLifted(s.origin - s.tornado, 0.1f);
        const Vec3f w = DebrisFlatDirection(Vec3f::Cross(u, kDebrisUp));
        out.start = s.tornado + u * 10.0f + w * (5.0f * (draws[0] - 0.5f));
        out.velocity = u * 20.0f;
        out.clearBuoyancy = true;
        out.clearContacts = near;
        break;
    }
    case DebrisKind::Car: {
        // Aims 150 ahead of where the vehicle will be in 2 seconds at its present velocity. The
        // car starts 50 above that point and comes down at 50 and back towards the vehicle at 75.
        // Here u serves only the spin.
        const Vec3f target = s.origin + s.heading * 150.0f + s.velocity * 2.0f;
        u = DebrisLifted(target - s.tornado, 0.25f);
        out.velocity = kDebrisDown * 50.0f - s.heading * 75.0f;
        out.start = target + kDebrisUp * 50.0f;
        out.clearBuoyancy = out.clearContacts = true;
        break;
    }
    case DebrisKind::HorseTrailer: {
        // The trailer starts 50 ahead of the predicted position, 50 to one side and 20 up, then
        // crosses the vehicle's line: gravity aside, one second later it is back on the line and 5
        // above the target height.
        const Vec3f side = DebrisFlatDirection(Vec3f::Cross(s.heading, kDebrisUp));
        const Vec3f target = s.origin + s.heading * 50.0f + s.velocity * 2.0f + side * 50.0f;
        u = DebrisLifted(target - s.tornado, 0.25f);
        out.velocity = kDebrisDown * 15.0f - side * 50.0f;
        out.start = target + kDebrisUp * 20.0f;
        out.clearBuoyancy = out.clearContacts = true;
        break;
    }
    case DebrisKind::Small: {
        const Vec3f h = DebrisFlatDirection(s.player - s.tornado);
        const Vec3f c = Vec3f::Cross(h, kDebrisUp);
        // The piece leaves towards the player's side, with a forward share from draws[1] and a
        // sideways share within 0.5 either way. The upward speed runs from 5 at a draw of 0 to 20
        // at a draw of 1.
        const Vec3f a = h * draws[1] + c * (draws[0] - 0.5f);
        out.velocity = (a + kDebrisUp * ((0.75f * draws[2] + 0.25f) * 4.0f)) * 5.0f;
        u = DebrisUnit(a);
        // Starts on the tornado's rim in the direction of flight. If both shares are zero, u is
        // zero too, and the piece starts on the axis without spin.
        out.start = s.tornado + kDebrisUp * 2.0f + u * s.radius;
        break;
    }
    }
    // The spin axis combines the throw direction with the horizontal direction across it, so the
    // piece rolls and tumbles at once.
    out.angular = (Vec3f::Cross(u, kDebrisUp) + u) * 3.0f;
    return out;
}
