#pragma once

#include "game/ai/RaceCandidateList.h"
#include "game/ai/RaceGenerator.h"

#include <cstdint>

/// The race generation passes: point-to-point races of twenty kinds in eight distance classes,
/// circuits, dirt tracks and Baja races laid on the context's road network, then each race's
/// weather, scenario, opponents, timer, checkpoints, orientations, length and map zones. The
/// C library's generator is the context's (seeded 666 per run), the shuffles restart the engine's
/// float generator from -123456. Main thread.

/// The full run into the context's race list.
void GenerateMissions(RaceGeneratorContext& context);
/// The debug run: dirt tracks on the two fixed parks and the post passes.
void GenerateMissionsDebug(RaceGeneratorContext& context);

void GeneratePointToPointRaces(RaceGeneratorContext& context, RaceDescArray& out, RaceCandidateList& starts,
                               RaceCandidateList& ends, int32_t count, int32_t kind, int32_t measure,
                               float maximum, float minimum);
void GenerateCircuitRaces(RaceCandidateList& centres, RaceGeneratorContext& context, RaceDescArray& out,
                          int32_t kind, int32_t measure);
void GenerateDirtTrackRaces(RaceGeneratorContext& context, RaceDescArray& out);

/// A route from start to end under measure 0 and its cost under measure (plus the delivery bonus
/// for measure 26); false without a route.
bool EvaluateRace(RaceGeneratorContext& context, const Vec3f& start, const Vec3f& end, int32_t measure, float& score);
/// Whether the routes under measures 2 to 7 leave the start the same way (dot product not
/// negative) as the route under measure 0.
bool CheckStartDirections(RaceGeneratorContext& context, const Vec3f& start, const Vec3f& end);
/// The circuit of the loop around centre: start, checkpoints, length and score; false when no
/// loop of more than 3 roads with a paved or forest road lies there or it is not 1000 to 4000 long.
/// The score is the sum of its roads' costs under measure.
bool EvaluateCircuitAt(RaceGeneratorContext& context, const Vec3f& centre, int32_t measure, RaceDesc& race,
                       float& score);

void BuildCandidateGrid(RaceGeneratorContext& context, RaceCandidateList& list, float spacing);
void BuildHomeStartCandidates(RaceGeneratorContext& context, RaceCandidateList& list);
void BuildHomeEndCandidates(RaceGeneratorContext& context, RaceCandidateList& list);
void ShuffleCandidates(RaceCandidateList& list);
/// The nearest point of a road of the listed types, the search widening by 1000 from 1000; false
/// once the search has covered the whole world square without one.
bool SnapToNearestRoad(const RaceGeneratorContext& context, int32_t typeCount, const uint8_t* types, Vec3f& point);

void AssignRaceWeather(RaceDescArray& races);
void AssignRandomScenarios(RaceGeneratorContext& context, RaceDescArray& races);
void SetupRaceScenario(RaceDescArray& races);
/// Checkpoints along the route of each race that has none, needs them, has no laps and is neither
/// a smuggling nor a catch race.
void AddCheckpointsAlongRoute(RaceGeneratorContext& context, RaceDescArray& races);
void AddCheckpointsAlongRoute(RaceGeneratorContext& context, RaceDesc& race);
void SetRaceOrientations(RaceGeneratorContext& context, RaceDescArray& races);
void SetRaceLengths(RaceGeneratorContext& context, RaceDescArray& races);
void SetSmugglingScenario(RaceDescArray& races);
void SetZoneCrossings(const MapZoneSet& zones, RaceDescArray& races);
