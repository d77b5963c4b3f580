#pragma once

#include "tools/physics/CheckOutput.h"

#include <string_view>

/// The physcheck commands of the contact clippers, the friction law, the vortex force and the
/// fluid surface ("boxbox", "boxtri", "friction", "vortex", "water"); null for a name that is
/// not one of them.
const CheckCommand* FindContactCommand(std::string_view name);
