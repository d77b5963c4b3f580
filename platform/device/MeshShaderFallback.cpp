#include "platform/device/MeshShaderFallback.h"

#include <algorithm>
#include <array>

namespace {

constexpr int32_t kMeshClass = 0;
constexpr int32_t kMorphMeshClass = 8;
/// The vertex-coloured class of the tessellated curved surfaces.
constexpr int32_t kGouraudClass = 9;
/// The plain lighting mode, then the scattering one without shadow map.
constexpr int32_t kFallbackModes[] = {1, 6};
/// The vertex-light mode, the only one whose table has sets for the vertex-coloured class.
constexpr int32_t kGouraudFallbackModes[] = {3};

} // namespace

ShaderSet* FindMeshShaderSet(const ShaderSetTree& tree, std::span<const int32_t> path)
{
    ShaderSet* set = tree.FindShaderSet(path);
    if (set != nullptr || path.size() < 2)
        return set;
    std::span<const int32_t> modes;
    if (path[1] == kMeshClass || path[1] == kMorphMeshClass)
        modes = kFallbackModes;
    else if (path[1] == kGouraudClass)
        modes = kGouraudFallbackModes;
    else
        return set;
    std::array<int32_t, 8> other{};
    if (path.size() > other.size())
        return nullptr;
    for (const int32_t mode : modes) {
        if (mode == path[0])
            continue;
        std::copy(path.begin(), path.end(), other.begin());
        other[0] = mode;
        if ((set = tree.FindShaderSet(std::span<const int32_t>(other.data(), path.size()))) != nullptr)
            return set;
    }
    return nullptr;
}
