#pragma once

#include "engine/maths/Vec2f.h"
#include "worldgen/terrain/DescentList.h"

#include <cstdint>
#include <vector>

class BuilderRoads;
class FractalMachine;
class GenWorldContext;

/// Lays gulch lines (road type 14, which nearest-road queries never return) down the slopes of
/// the rectangle: from the highest base-field sample of each 1000 x 1000 square where the cell
/// noise field reaches 0.15 and that is not under a lake, a line follows the steepest descent
/// (at most 100 steps of about 25 units) until it reaches a lake; its points past the first two
/// are thinned and added to the builder's road store under the store's lock. Clears the
/// builder's marks first. Returns the number of lines the store took. Runs on the thread that
/// owns context; the builder's lakes (when bound) are the lakes.
int32_t GenerateDownhillLines(BuilderRoads& builder, float x0, float z0, float x1, float z1, GenWorldContext& context);

/// Extends the list downhill from its last record, at most 100 steps; stops where nothing lower
/// lies within 200 units, in a lake, or on a cell the builder has marked.
void TraceDownhill(DescentList& list, const BuilderRoads& builder, FractalMachine& baseField);

/// The horizontal unit direction from (x, z) to the lowest base-field point below height on the
/// nearest of the rings of radius 25, 50, 100 and 200 (12 points each) that has one; false when
/// none has.
bool FindDescentDirection(FractalMachine& baseField, float x, float height, float z, Vec2f& direction);

/// The lowest point strictly below height on the rings of radius 5 and 10 around (x, z), or the
/// point itself with height when none is lower.
DescentRecord RefineDescentPoint(FractalMachine& baseField, float x, float height, float z);

/// The points (x, z) of the records whose flow is above 4: the line without its first two points.
void CollectGulchPoints(const DescentList& list, std::vector<Vec2f>& out);
