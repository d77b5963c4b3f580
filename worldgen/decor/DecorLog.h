#pragma once

#include <string>

class GenWorldContext;
class MeshRuleSet;
class cA_BaseDecorObject;

/// The decor's plain-text reports, one record a line, for worldtool and "WriteDecorLog".
namespace decorlog {

/// The last pass of context: camera cell, top cells kept, freed and created, cells by depth,
/// near, generated and replaced counts, candidates, threshold, and the queued commands by type.
std::string PassText(GenWorldContext& context);
/// The ring's cells with their kinds and primitives, then the sky's primitives.
std::string CellsText(GenWorldContext& context);
/// The kinds of the cell of size at (x, z) and the primitives (layer, format, material, vertices,
/// triangles) the store holds for it; "no cell" when the tree has none there.
std::string CellText(GenWorldContext& context, float x, float z, float size);

/// The ground point at (x, z) of context: every group of the point query ("ground x z", then the
/// fields by name and the memo). The context's own thread only.
std::string GroundText(GenWorldContext& context, float x, float z);

/// Both species tables, one species a record: "species trees|bushes k name unusable crown lods
/// parts..." then its property block lines.
std::string SpeciesText();
/// The trees and bushes of context within reach of (x, z), one a line: kind, position, species,
/// scale, yaw and the two tilts, row by row. The context's own thread only.
std::string PlantsText(GenWorldContext& context, float x, float z, float reach);

/// The five mesh lists, one rule a line: list, index, name, seed, radius, view distance, the set
/// flags and the numeric options that differ from their defaults (DecorLogMeshes.cpp).
std::string MeshRulesText(const MeshRuleSet& rules);
/// The shared mesh instances of context (only object's when given), one a line: list, rule,
/// mesh name, position, yaw, colour, mesh id, primitive and users; then their count.
std::string MeshInstancesText(GenWorldContext& context, const cA_BaseDecorObject* object = nullptr);

} // namespace decorlog
