#pragma once

#include "platform/device/ShaderSetTree.h"

#include <cstdint>
#include <initializer_list>

/// Makes the path of keys in the tree and gives its last node a fresh set.
inline ShaderSet* AddKey(ShaderSetTree& tree, std::initializer_list<int32_t> path)
{
    auto key = path.begin();
    ShaderSetNode* node = tree.FindTopNode(*key);
    for (++key; key != path.end(); ++key)
        node = tree.FindChildNode(*key, *node);
    return tree.AttachShaderSet(*node);
}
