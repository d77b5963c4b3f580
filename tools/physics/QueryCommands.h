#pragma once

#include "tools/physics/CheckOutput.h"

#include <string_view>

/// The physcheck commands of the ray, sweep, contact, collision-triangle and patch-grid
/// queries; null for a name that is not one of them.
const CheckCommand* FindQueryCommand(std::string_view name);
