#pragma once

#include "engine/maths/Vec3f.h"
#include "engine/scene/GroupEnvironment.h"
#include "engine/scene/SeadQuery.h"

#include <vector>

class NodeWorld;
class PhysicObj_Z;

/// Fills the environment lists with the collision boxes, spheres and triangles that the objects
/// of the world's spatial grid (at most 1024 of them) hold within the sphere around a group; the
/// nodes moved by the bodies are left out, their volumes being bodies. The lists are emptied
/// first; true when any holds an element. results is the query's scratch. Main thread.
bool GatherGridEnvironment(NodeWorld& world, const Vec3f& centre, float radius, const std::vector<PhysicObj_Z*>& bodies,
                           std::vector<SeadResult>& results, GroupEnvironment& environment);
