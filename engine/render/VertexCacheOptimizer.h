#pragma once

#include <cstdint>

/// The vertex-cache optimiser behind Renderer_Z::OptimizeFaces and OptimizeVertices: a greedy
/// triangle order scored by the position of each vertex in a simulated 32-entry cache and by
/// how many triangles still use it, so that neighbouring triangles follow each other.

/// remap[i] = the old face placed at position i (a permutation of faceCount entries).
void ComputeFaceOrder(const uint16_t* faces, int32_t faceCount, int32_t vertexCount, uint32_t* remap);

/// remap[i] = the old vertex placed at position i: vertices in order of first use by the faces,
/// unused ones after them (a permutation of vertexCount entries).
void ComputeVertexOrder(const uint16_t* faces, int32_t faceCount, int32_t vertexCount, uint32_t* remap);

/// Vertex fetches per triangle with a first-in first-out cache of cacheSize entries: 3 when no
/// vertex is ever reused, about 0.5 for a well-ordered grid. 0 for no triangles.
float CacheMissRatio(const uint16_t* faces, int32_t faceCount, int32_t vertexCount, int32_t cacheSize);
