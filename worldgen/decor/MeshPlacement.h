#pragma once

#include "engine/maths/Quat.h"

#include <cstdint>

class GenWorldContext;
class MeshRuleSet;
class cA_BaseDecorObject;
struct MeshCell;
class cA_RoadSegment;

/// Objects below this size place the road meshes.
constexpr float kRoadMeshRange = 200.0f;

/// Chooses the mesh of grid cell (ix, iz) of list (step units a side) into slot: at most one rule
/// wins, at a jittered point of the cell; rule index -1 when none does.
void ScatterMeshCell(GenWorldContext& context, const MeshRuleSet& rules, int list, MeshCell& slot, int32_t ix,
                     int32_t iz, float step);
/// Places the slot's mesh for object when the object's size shows it.
void PlaceCellMesh(GenWorldContext& context, const MeshRuleSet& rules, cA_BaseDecorObject& object, int list,
                   const MeshCell& slot);
/// Scatters (when the slot holds another cell) and places every grid cell of list in object's square.
void MeshGridPass(GenWorldContext& context, const MeshRuleSet& rules, cA_BaseDecorObject& object, int list, float step);
/// The road meshes of list 5 along every road crossing object's square.
void MeshRoadPass(GenWorldContext& context, const MeshRuleSet& rules, cA_BaseDecorObject& object);
/// A kind-42 primitive of the mesh at position, registered as a shared instance of object.
uint16_t PlaceMesh(GenWorldContext& context, cA_BaseDecorObject& object, uint16_t meshId, const float* position,
                   float radius, const Quat& rotation, uint32_t colour);

/// The radius of the circle through three points (a · b · c / √P), 1e11 when they are in a line.
float CurveRadius(float ux, float uz, float ex, float ez);
float MeshRoadHalfWidth(const cA_RoadSegment* segment);
float MeshRoadOuterHalfWidth(const cA_RoadSegment* segment);
