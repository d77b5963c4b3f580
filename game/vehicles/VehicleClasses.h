#pragma once

#include "engine/play/ObjectGame_Z.h"
#include "game/agents/BaseAgent_G.h"
#include "game/agents/GameAgentClass.h"

// The vehicle's agent and the manager of the vehicles in their least form. Created by the
// class manager; main thread.

class MVehicle_G : public GameAgentClass<MVehicle_G, BaseAgent_G> {};
class MVehicle_Manager_G : public ObjectGame_Z {};
