#pragma once

#include "game/agents/BaseAgent_G.h"
#include "game/agents/GameAgentClass.h"

// The tornado agents in their least form: BaseAgent_G without the mover flag, each with its
// class-wide behaviour table. Created by the class manager; main thread.

template <class Self, class Base>
class TornadoClass : public GameAgentClass<Self, Base> {
public:
    TornadoClass() { this->flags &= ~BaseAgent_G::kMakesMover; }
};

class TornadoAgent_G : public TornadoClass<TornadoAgent_G, BaseAgent_G> {};
class MotherTornadoAgent_G : public TornadoClass<MotherTornadoAgent_G, TornadoAgent_G> {};
class Tornade : public TornadoClass<Tornade, MotherTornadoAgent_G> {};
class SmallTornadoAgent_G : public TornadoClass<SmallTornadoAgent_G, TornadoAgent_G> {};
class IT_TornadoPath : public TornadoClass<IT_TornadoPath, BaseAgent_G> {};
/// A world item that tornadoes can carry: its mover, an "IT_TornadoDebrisManipulator", plays the
/// flying-wood effect while a tornado is near the camera. Created by the class manager; main thread.
class IT_TornadoDebrisAgent : public GameAgentClass<IT_TornadoDebrisAgent, BaseAgent_G> {
public:
    static constexpr uint32_t kClearedFlags = 0x40000;
    static constexpr uint32_t kSetFlags = 0x20000;

    /// Its own mover replaces the base's: the base initialisation makes none.
    IT_TornadoDebrisAgent() { flags &= ~BaseAgent_G::kMakesMover; }

    /// The base agent's initialisation, then its mover made by class name; awake.
    void Init() override;
    /// As every agent, then awake.
    void AddToWorld(Handle_Z worldHandle) override;
    void RemoveFromWorld() override;
};
