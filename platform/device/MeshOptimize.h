#pragma once

#include <cstdint>

/// Our own stand-ins for the library's face and vertex optimisation of indexed triangle lists,
/// over the engine's vertex-cache optimiser. Faces are 16-bit or 32-bit indices, three per face.
/// Both write a permutation: remap[i] is the old face (or vertex) placed at position i. A mesh too
/// small to gain (all its vertices fit the 32-entry cache at once, so every order loads each vertex
/// once) keeps its order. False for bad arguments (null pointers, negative counts, an index beyond
/// vertexCount, 32-bit indices past what 16-bit faces can name); remap then holds the identity.

constexpr int32_t kOptimizeCacheSize = 32;

bool OptimizeMeshFaces(const void* faces, int32_t faceCount, int32_t vertexCount, bool indices32, uint32_t* remap);
bool OptimizeMeshVertices(const void* faces, int32_t faceCount, int32_t vertexCount, bool indices32,
                          uint32_t* remap);
