#pragma once

#include "platform/device/ShaderSetTree.h"

#include <cstdint>
#include <span>

/// The shader set of a draw key {lighting mode, geometry class, pass, material type, features}, for
/// the mesh formats drawn in a lighting mode whose table has no set for them. The table gives the
/// refraction passes of refractive materials sets in the radiosity and plain modes only, and the
/// morphing mesh format sets in the scattering modes only: such a mesh key that finds nothing in its
/// own mode is looked up in the plain mode, then in the scattering mode without shadow map. The
/// vertex-coloured format of the curved surfaces has sets in the vertex-light mode only, where its
/// keys of the other modes are looked up. Other
/// keys, and keys that find a set, are answered as the tree answers them.
ShaderSet* FindMeshShaderSet(const ShaderSetTree& tree, std::span<const int32_t> path);
