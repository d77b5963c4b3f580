#pragma once

#include "engine/agents/OwnBehaviorTable.h"

/// What every game agent class defines besides its own behaviour: the engine agents' class-wide
/// behaviour table, its operations and its class initialiser. Self is the class, Base its C++ base.
template <class Self, class Base>
using GameAgentClass = OwnBehaviorTable<Self, Base>;
