#pragma once

#include "platform/device/ShaderSetTree.h"

#include <cstdint>
#include <vector>

// Visits every node that holds a set, with the key path that leads to it (depth first, tree order).
template <class Visit>
inline void VisitShaderKeys(const ShaderSetNode* first, Visit&& visit)
{
    struct Level {
        const ShaderSetNode* node;
    };
    std::vector<Level> stack;
    std::vector<int32_t> path;
    const ShaderSetNode* node = first;
    while (node != nullptr || !stack.empty()) {
        if (node == nullptr) {
            node = stack.back().node->nextSibling;
            stack.pop_back();
            path.pop_back();
            continue;
        }
        path.push_back(node->key);
        if (node->value != nullptr)
            visit(path, *node->value);
        if (node->firstChild != nullptr) {
            stack.push_back({node});
            node = node->firstChild;
            continue;
        }
        path.pop_back();
        node = node->nextSibling;
    }
}

