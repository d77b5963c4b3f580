#include "game/weather/TornadoAgents.h"
