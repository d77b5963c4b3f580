#pragma once

#include "engine/render/BuildMesh.h"

#include <cstdint>

class Renderer_Z;

/// A heap block of packed vertices (vertex count x stride bytes) followed by the 16-bit indices
/// of the triangles (0-based positions of the packed vertices). Freed with std::free.
struct PrimitiveBlockResult {
    uint8_t* block = nullptr;
    uint16_t vertexCount = 0;
    uint16_t triangleCount = 0;
};

/// Largest vertex slot + 1 that a mesh may use: the renumbering map lives on the stack.
constexpr uint32_t kPrimitiveIndexMapSize = 4096;

/// vertex count x stride + 8 x max(vertex count, triangle count) + 6 x triangle count.
uint32_t PrimitiveScratchSize(uint32_t vertexCount, uint32_t triangleCount, uint32_t stride);

/// Renumbers the vertices that the triangles use in order of first use, packs them in the
/// format and appends the triangles, then lets the renderer reorder them for the vertex cache
/// (build order without a renderer). No block without triangles or vertices, for a format of
/// stride 0, when a vertex slot does not fit the index map, or when memory runs out.
PrimitiveBlockResult BuildPrimitiveBlock(const BuildMesh& mesh, uint32_t format, Renderer_Z* renderer);
PrimitiveBlockResult BuildLightPrimitiveBlock(const LightBuildMesh& mesh, uint32_t format, Renderer_Z* renderer);

/// Reorders the triangles and then the vertices of a block in place through the renderer's two
/// optimisation operations; the scratch holds PrimitiveScratchSize bytes. Nothing without a renderer.
void OptimizePrimitiveBlock(Renderer_Z* renderer, uint8_t* scratch, uint16_t* indices, uint8_t* vertices,
                            uint32_t triangleCount, uint32_t vertexCount, uint32_t stride);
