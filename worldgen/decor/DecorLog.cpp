/*
 * Turns the live decor tree, its primitives, the sky and ground queries into plain text. The
 * public functions cast the context's decor structure to the container type, walk its ring of top
 * cells and their sub-cells, and append records to one string. Primitive ids held by the decor
 * objects are resolved through the context's draw queue into the primitive store, so the text
 * shows what the store holds at that moment. A structure of another type is reported as absent.
 */
#include "worldgen/decor/DecorLog.h"

#include "engine/render/WorldLayer.h"
#include "worldgen/decor/DecorKinds.h"
#include "worldgen/decor/GenQueryText.h"
#include "worldgen/decor/SkyDome.h"
#include "worldgen/decor/cA_ContainerDecorStructure.h"
#include "worldgen/terrain/GenWorldContext.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <map>

namespace {

using Structure = cA_ContainerDecorStructure;
using CellVisit = std::function<void(cA_ContainerObject&)>;

[[gnu::format(printf, 2, 3)]] void AppendF(std::string& out, const char* format, ...)
{
    // A record longer than 511 characters is cut here, and its closing newline would be lost with
    // the tail, so long lists are built from several short calls.
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    out += line;
}

// Visits a cell before its sub-cells, quadrants 0 to 3 in order, so a parent's record comes ahead
// of its children's in the output. Missing quadrants are skipped.
void EachCell(cA_ContainerObject& cell, const CellVisit& visit)
{
    visit(cell);
    for (int q = 0; q < 4; ++q)
        if (cA_ContainerObject* sub = cell.SubCell(q))
            EachCell(*sub, visit);
}

// Scans the square of offsets around the camera cell, z fastest; a radius of 2 would give 5 x 5 =
// 25 offsets. Offsets without a cell are passed over.
void EachRingCell(Structure& tree, const CellVisit& visit)
{
    for (int32_t dx = -Structure::kRingRadius; dx <= Structure::kRingRadius; ++dx)
        for (int32_t dz = -Structure::kRingRadius; dz <= Structure::kRingRadius; ++dz)
            if (cA_ContainerObject* cell = tree.RingCell(dx, dz))
                EachCell(*cell, visit);
}

// Finds the name by dynamic type. Whatever matches none of the four casts is called grass, so a
// new kind needs its own test here or it will be reported under that name.
const char* KindName(const cA_BaseDecorObject* kind)
{
    if (dynamic_cast<const cA_PaysageObject*>(kind) != nullptr)
        return "landscape";
    if (dynamic_cast<const cA_TreesObject*>(kind) != nullptr)
        return "trees";
    if (dynamic_cast<const cA_BushesObject*>(kind) != nullptr)
        return "bushes";
    if (dynamic_cast<const cA_MeshObject*>(kind) != nullptr)
        return "meshes";
    return "grass";
}

void AppendPrimitive(std::string& out, GenWorldContext& context, uint16_t id)
{
    DrawCommandQueue& queue = context.DrawQueue();
    const uint16_t index = queue.SlotItem(id);
    // An id can exist before the store holds its primitive: either the slot has no item (0) or the
    // item is not linked. The record must not be read in that state, so the id alone is printed as
    // pending.
    if (index == 0 || !queue.Store().Primitives().IsLinked(index)) {
        AppendF(out, "primitive %u pending\n", id);
        return;
    }
    const WorldPrimitive& p = queue.Store().Primitive(index);
    // A primitive that is in the store but has list node 0 gets the suffix "hidden".
    AppendF(out, "primitive %u layer %u format %u material %u vertices %u triangles %u%s\n", id, p.layer,
            p.vertexFormat, p.materialKey, p.vertexCount, p.triangleCount, p.listNode != 0 ? "" : " hidden");
}

void AppendIds(std::string& out, GenWorldContext& context, const cA_BaseDecorObject& object)
{
    for (uint32_t i = 0; i < object.PrimitiveIdCount(); ++i)
        AppendPrimitive(out, context, object.PrimitiveId(i));
}

// Ownership shows through order alone: primitive lines belong to the nearest cell, kind or grass
// heading above them. Grass hangs off a kind and not off the cell's kind list, hence the separate
// step.
void AppendCell(std::string& out, GenWorldContext& context, const cA_ContainerObject& cell)
{
    AppendF(out, "cell %.0f %.0f size %.0f depth %u near %u generated %u replaced %u\n", cell.position[0],
            cell.position[2], cell.size, cell.depth, cell.near, cell.generated, cell.replaced);
    AppendIds(out, context, cell);
    for (uint32_t k = 0; k < cell.KindCount(); ++k) {
        const cA_BaseDecorObject& kind = *cell.Kind(k);
        AppendF(out, "kind %s primitives %u\n", KindName(&kind), kind.PrimitiveIdCount());
        AppendIds(out, context, kind);
        if (const cA_BaseDecorObject* grass = kind.Grass()) {
            AppendF(out, "grass primitives %u\n", grass->PrimitiveIdCount());
            AppendIds(out, context, *grass);
        }
    }
}

/// The landscape's and the grass's primitives of every ring cell that the store holds, by layer.
void AppendLandscapeLayers(std::string& out, GenWorldContext& context, Structure& tree)
{
    // Keyed by layer name, so the layers print in alphabetical order whatever order the cells are
    // visited in.
    std::map<std::string, uint32_t> byLayer;
    DrawCommandQueue& queue = context.DrawQueue();
    // Applies the same test as AppendPrimitive, but pending ids are left out of the totals instead
    // of being listed.
    const auto count = [&](const cA_BaseDecorObject& object) {
        for (uint32_t i = 0; i < object.PrimitiveIdCount(); ++i) {
            const uint16_t index = queue.SlotItem(object.PrimitiveId(i));
            if (index != 0 && queue.Store().Primitives().IsLinked(index))
                ++byLayer[WorldLayerName(queue.Store().Primitive(index).layer)];
        }
    };
    EachRingCell(tree, [&](cA_ContainerObject& cell) {
        for (uint32_t k = 0; k < cell.KindCount(); ++k)
            if (const auto* landscape = dynamic_cast<const cA_PaysageObject*>(cell.Kind(k))) {
                count(*landscape);
                if (const cA_BaseDecorObject* grass = landscape->Grass())
                    count(*grass);
            }
    });
    out += "landscape layers";
    for (const auto& [name, n] : byLayer)
        AppendF(out, " %s:%u", name.c_str(), n);
    out += "\n";
}

void AppendSky(std::string& out, GenWorldContext& context)
{
    const auto* sky = dynamic_cast<const SkyDome*>(&context.Sky());
    if (sky == nullptr || !sky->Built()) {
        out += "sky none\n";
        return;
    }
    out += "sky\n";
    for (int i = 0; i < SkyDome::kTiles; ++i)
        AppendPrimitive(out, context, sky->TileId(i));
    AppendPrimitive(out, context, sky->SunId());
}

} // namespace

namespace decorlog {

std::string PassText(GenWorldContext& context)
{
    std::string out;
    Structure* tree = dynamic_cast<Structure*>(&context.DecorStructure());
    if (tree == nullptr)
        return "decor none\n";
    uint32_t byDepth[16] = {};
    uint32_t cells = 0, nearCount = 0, generated = 0, replaced = 0;
    EachRingCell(*tree, [&](cA_ContainerObject& cell) {
        ++cells;
        // Depths of 15 and more share the last slot, which keeps the index inside the array.
        ++byDepth[std::min<uint32_t>(cell.depth, 15)];
        nearCount += cell.near;
        generated += cell.generated;
        replaced += cell.replaced;
    });
    const GenWorldContext::DecorPassCounters& pass = context.decorPass;
    AppendF(out, "camera cell %d %d\n", tree->CameraCell()[0], tree->CameraCell()[2]);
    // Kept is worked out as the entries now present less those created in the last update: 25
    // entries with 5 created print as 20 kept.
    AppendF(out, "top cells %u kept %u freed %u created %u\n", tree->EntryCount(),
            tree->EntryCount() - tree->CreatedLastUpdate(), tree->FreedLastUpdate(), tree->CreatedLastUpdate());
    out += "cells by depth";
    // Depth 0 is printed even when empty; after that the list ends at the first depth without
    // cells. Counts of 25, 8, 0 print as " 25 8".
    for (uint32_t d = 0; d < 16 && (d == 0 || byDepth[d] != 0); ++d)
        AppendF(out, " %u", byDepth[d]);
    AppendF(out, "\ncells %u near %u generated %u replaced %u\n", cells, nearCount, generated, replaced);
    AppendF(out, "candidates %u visible %u generated this pass %u threshold %g\n", pass.candidates,
            pass.visibleCandidates, pass.passGenerated, static_cast<double>(context.PriorityThreshold()));
    const std::array<uint32_t, 10> commands = context.DrawQueue().CountByKind();
    out += "commands";
    // Starts at 1, so the count for kind 0 does not appear.
    for (uint32_t kind = 1; kind < commands.size(); ++kind)
        AppendF(out, " %u:%u", kind, commands[kind]);
    out += "\n";
    return out;
}

std::string CellsText(GenWorldContext& context)
{
    // With no container structure this begins with "decor none" and goes straight on to the sky,
    // which does not depend on the tree.
    std::string out = PassText(context);
    if (Structure* tree = dynamic_cast<Structure*>(&context.DecorStructure())) {
        AppendLandscapeLayers(out, context, *tree);
        EachRingCell(*tree, [&](cA_ContainerObject& cell) { AppendCell(out, context, cell); });
    }
    AppendSky(out, context);
    return out;
}

std::string CellText(GenWorldContext& context, float x, float z, float size)
{
    Structure* tree = dynamic_cast<Structure*>(&context.DecorStructure());
    if (tree == nullptr)
        return "no cell\n";
    // Top cells are centred on multiples of kTopSize, so half a cell is added before rounding
    // down: 0.6 of a cell gives floor(1.1) = 1 and -0.6 gives floor(-0.1) = -1. RingCell takes
    // offsets from the camera cell, so that cell's index is subtracted afterwards.
    const auto index = [](float v) {
        return static_cast<int32_t>(std::floor(v / Structure::kTopSize + 0.5f));
    };
    cA_ContainerObject* cell =
        tree->RingCell(index(x) - tree->CameraCell()[0], index(z) - tree->CameraCell()[2]);
    // The factor 1.5 lets the asked size be approximate. For 100 the limit is 150: a cell of 200
    // is descended into and one of 100 is taken. If the branch ends while its cells are still too
    // large, the result is "no cell".
    while (cell != nullptr && cell->size > size * 1.5f) {
        // Quadrants run 0 (+x +z), 1 (+x -z), 2 (-x -z), 3 (-x +z) about the cell's centre, and
        // this must agree with SubCell's numbering. A point exactly on a centre line goes to the +
        // side.
        const int q = x >= cell->position[0] ? (z >= cell->position[2] ? 0 : 1) : (z >= cell->position[2] ? 3 : 2);
        cell = cell->SubCell(q);
    }
    if (cell == nullptr)
        return "no cell\n";
    std::string out;
    AppendCell(out, context, *cell);
    return out;
}

std::string GroundText(GenWorldContext& context, float x, float z)
{
    GenCell query;
    query.position = {x, 0.0f, z, 1.0f};
    EvalAllQueryBits(query, context.Parameters());
    std::string out;
    // Nine significant digits are enough to recover a float exactly, so the printed point can be
    // queried again without drift.
    AppendF(out, "ground %.9g %.9g\n", double(x), double(z));
    return out + GenQueryText(query);
}

} // namespace decorlog
