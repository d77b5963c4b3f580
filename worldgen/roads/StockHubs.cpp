/*
 * Stores hubs with a square box around each and indexes them in the inherited grid. AddHub leaves
 * the grid untouched, so bounds and cells must be rebuilt after the last addition, as
 * BuildDefaultHubs does.
 */
#include "worldgen/roads/StockHubs.h"

#include <cmath>

namespace {

// The generated world's hubs, in the order the store lists them.
constexpr float kDefaultHubs[StockHubs::kDefaultHubCount][2] = {
    {-52240, -57274}, {-50890, -30677}, {-52530, -173},  {-46880, 34166}, {-35593, -2219},
    {-26967, 46841},  {4750, 36308},    {2083, -2948},   {27850, 49937},  {49270, 45459},
    {49712, 30273},   {50154, 15131},   {45728, -6173},  {57949, -30356}, {18148, 544},
    {41040, -19826},  {50579, -55572},  {24495, -51473}, {4876, -27493},  {553, -43911},
};

} // namespace

int16_t QuantizeCoordToInt16(float x)
{
    // In units of 2.0, 5 becomes 2.5 and rounds to 3, while -5 gives -3.
    const float half = std::round(x * 0.5f);   // std::round: halves go away from zero
    // Negated so that NaN, which fails the comparison, also ends here.
    if (!(half > -32768.0f))
        return -32768;
    if (half > 32767.0f)
        return 32767;
    return static_cast<int16_t>(half);
}

void StockHubs::Clear()
{
    hubs.Free();
    StockData::Clear();
}

void StockHubs::AddHub(float x, float z)
{
    HubRecord& hub = hubs[hubs.AddZeroed()];
    hub.x = x;
    hub.z = z;
    hub.kind = kKind;
    hub.innerRadius = kInnerRadius;
    hub.outerRadius = kOuterRadius;
    // The shift halves kind as an integer: a kind of 5 would count innerRadius twice.
    const float half = static_cast<float>(hub.kind >> 1) * hub.innerRadius + hub.outerRadius;
    hub.box[0] = QuantizeCoordToInt16(x - half);
    hub.box[1] = QuantizeCoordToInt16(z - half);
    hub.box[2] = QuantizeCoordToInt16(x + half);
    hub.box[3] = QuantizeCoordToInt16(z + half);
}

void StockHubs::BuildDefaultHubs()
{
    Clear();
    for (const auto& hub : kDefaultHubs)
        AddHub(hub[0], hub[1]);
    ComputeBounds();
    // False because the bounds were computed just above.
    BuildGrid(false);
}
