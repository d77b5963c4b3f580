#pragma once

#include <string>

/// What a tweak variable edits: the owner's own float, kept in place, and its range. Made by the
/// registering code and owned by the tweak variable manager once registered.
struct TweakVarDescriptor {
    std::string typeName = "Float";  ///< the menu shows only "float" (any case)
    float* value = nullptr;
    float minimum = 0.0f;
    float maximum = 0.0f;
};
