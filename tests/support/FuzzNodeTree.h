#pragma once

#include "engine/kernel/ClassManager_Z.h"
#include "engine/scene/Node_Z.h"

/// Makes a small node tree in a fuzz target's class manager, the key 1 with the keys 2 and 3
/// under it, so that stored keys can name live objects. The manager must know "Node_Z".
inline Node_Z& AddFuzzNodeTree(ClassManager_Z& classes)
{
    auto* root = static_cast<Node_Z*>(classes.Resolve(classes.NewNamedObject(NameKeyOf("Node_Z"), 1)));
    for (NameKey_Z key : {2u, 3u})
        Node_Z::AttachTo(classes.NewNamedObject(NameKeyOf("Node_Z"), key), *root, false);
    return *root;
}
