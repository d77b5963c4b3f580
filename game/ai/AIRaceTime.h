#pragma once

#include <cstdint>

class StockRoads;
class VehiclesDataMgr_G;
struct MissionInfo;

// The AI time of a course that gives none. No race source fills the per-difficulty AI times, and
// the drivers' floor of 1 s would make each of them hopelessly late, so a course without one gets
// a time derived from its route: its length divided by the pace speed of its AI vehicles, times a
// factor per difficulty. A time the race gives is kept.

/// Our factors per difficulty (0 easy to 2 hard) over the time the route takes at the AI vehicles'
/// mixed top speed: the margin that curves, climbs and the start cost a driver, smaller when the
/// opponents are harder.
inline constexpr float kAIPaceFactors[3] = {1.6f, 1.4f, 1.25f};
/// The top speeds (km/h) away from roads and on roads of a vehicle whose catalogue entry gives
/// none, and of races without a catalogue.
inline constexpr float kDefaultAITopSpeedOffRoad = 100.0f;
inline constexpr float kDefaultAITopSpeedOnRoad = 140.0f;
/// The parameter entries of the top speeds away from roads and on roads (km/h).
inline constexpr int32_t kTopSpeedOffRoadParam = 618;
inline constexpr int32_t kTopSpeedOnRoadParam = 619;
/// The parameter entries of the 0-100 km/h times (seconds) away from roads and on roads.
inline constexpr int32_t kZeroTo100OffRoadParam = 622;
inline constexpr int32_t kZeroTo100OnRoadParam = 623;
/// The course is sampled this far apart for the share of roads along it.
inline constexpr float kPaceSampleStep = 25.0f;

/// The two top speeds of a catalogue entry's parameter block (km/h); false when the entry, its
/// block or a positive top speed is missing.
bool ReadAITopSpeeds(const VehiclesDataMgr_G& catalogue, int32_t index, float& offRoad, float& onRoad);
/// The pace speed (m/s) of the course's AI vehicles: the models it lists, else the whole
/// catalogue, each entry's two top speeds mixed along the course as the drivers mix them (the
/// road type's share under each sample point, wholly the road value without a road), averaged over
/// the vehicles; the default top speeds when no vehicle gives its own.
float AIPaceSpeed(const MissionInfo& course, const VehiclesDataMgr_G* catalogue, const StockRoads* roads);
/// routeLength / paceSpeed x the factor of the difficulty (clamped to 0..2); 0 for no length.
float DeriveAITime(float routeLength, float paceSpeed, int32_t difficulty);
