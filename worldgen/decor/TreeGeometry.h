#pragma once

#include "engine/maths/Vec3f.h"

#include <cstdint>
#include <memory>
#include <vector>

struct DecorMeshGroup;
struct LightVertex;
struct TreeGenParams;
struct TreeKind;
struct TreeSpine;

/// Appends the geometry of generated branches to a group pool: the tube of a branch along its
/// spine and its leaves as a card or a ribbon, each vertex with its colour and shade, sway weights,
/// normal and leaf size. A piece that would pass a group's room (65,530 vertices or triangles) is
/// left out whole. Used by GenerateTree; one thread.
class TreeGeometryWriter {
public:
    TreeGeometryWriter(const TreeGenParams& params, std::vector<std::unique_ptr<DecorMeshGroup>>& pool);

    /// The branch's tube with sides sides (when its kind has a tube material and the tube shows at
    /// u), then its leaves (when its kind has a leaf material and they show at u).
    void AppendBranch(const TreeSpine& spine, const TreeKind& kind, int32_t sides, uint32_t tubeColour,
                      uint32_t leafColour, float u);

private:
    struct Corner {
        Vec3f position;
        Vec3f direction;        ///< the normal's direction before the generation direction is added
        float u;
        float v;
        float sway;
        float leafX;
        float leafY;
    };

    DecorMeshGroup* GroupOf(int32_t material) const;
    uint16_t Append(DecorMeshGroup& group, const Corner& corner, uint32_t colour) const;
    void Triangle(DecorMeshGroup& group, uint16_t a, uint16_t b, uint16_t c) const;
    void AppendTube(const TreeSpine& spine, const TreeKind& kind, int32_t sides, uint32_t colour, DecorMeshGroup& group) const;
    void AppendCard(const TreeSpine& spine, const TreeKind& kind, uint32_t colour, DecorMeshGroup& group) const;
    void AppendRibbon(const TreeSpine& spine, const TreeKind& kind, uint32_t colour, float u, DecorMeshGroup& group) const;

    const TreeGenParams& params;
    std::vector<std::unique_ptr<DecorMeshGroup>>& pool;
};
