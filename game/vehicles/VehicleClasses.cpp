#include "game/vehicles/VehicleClasses.h"
