#include "game/player/PlayerAgents.h"
