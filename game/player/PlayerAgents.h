#pragma once

#include "engine/agents/CameraAgent_Z.h"
#include "game/agents/BaseAgent_G.h"
#include "game/agents/GameAgentClass.h"

// The creature, player and camera agents in their least form, each with its class-wide
// behaviour table. Created by the class manager; main thread.

class Creatures_G : public GameAgentClass<Creatures_G, BaseAgent_G> {};
class Enemies_G : public GameAgentClass<Enemies_G, Creatures_G> {};
class Player_G : public GameAgentClass<Player_G, Creatures_G> {};
class P_BUGGY : public GameAgentClass<P_BUGGY, Player_G> {};
class P_QUAD : public GameAgentClass<P_QUAD, Player_G> {};
class P_MOTO : public GameAgentClass<P_MOTO, Player_G> {};
class P_MUSCLE : public GameAgentClass<P_MUSCLE, Player_G> {};
class P_SUV : public GameAgentClass<P_SUV, Player_G> {};
class P_TRUCK : public GameAgentClass<P_TRUCK, Player_G> {};

/// The game's camera agent: the engine camera agent without its camera flag.
class CameraAgent_G : public GameAgentClass<CameraAgent_G, CameraAgent_Z> {
public:
    CameraAgent_G() { flags &= ~CameraAgent_Z::kCameraFlag; }
};
