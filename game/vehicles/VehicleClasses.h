#pragma once

// The vehicle agent and the manager of the vehicles, for the class registrations.
#include "game/vehicles/MVehicle_G.h"
#include "game/vehicles/MVehicle_Manager_G.h"
