#pragma once

#include "tools/physics/CheckOutput.h"

#include <string_view>

/// The physcheck commands of the contact clippers and the friction law ("boxbox", "boxtri",
/// "friction"); null for a name that is not one of them.
const CheckCommand* FindContactCommand(std::string_view name);
