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

/// A tornado placed in a world: its mover (made by class name at Init) does all that shows; the
/// agent is in the tornado registry while it is in a world.
class TornadoAgent_G : public TornadoClass<TornadoAgent_G, BaseAgent_G> {
public:
    /// Leaves the tornado registry.
    ~TornadoAgent_G() override;
    /// The base agent's initialisation, its mover, the class's flags; awake.
    void Init() override;
    /// Enters the tornado registry.
    void AddToWorld(Handle_Z worldHandle) override;
    /// Leaves the tornado registry, then as every agent.
    void RemoveFromWorld() override;

protected:
    virtual const char* MoverClass() const { return "TornadoManipulator_G"; }
    virtual uint32_t InitFlags() const { return 0x8020000; }
};
/// A tornado with its sounds.
class MotherTornadoAgent_G : public TornadoClass<MotherTornadoAgent_G, TornadoAgent_G> {
public:
    /// As every tornado, then its node's two distance limits: 500 and 1000.
    void AddToWorld(Handle_Z worldHandle) override;

protected:
    const char* MoverClass() const override { return "MotherTornadoManipulator_G"; }
    uint32_t InitFlags() const override { return 0x8024000; }
};
/// The tornado that the weather spawns for its forced routes.
class Tornade : public TornadoClass<Tornade, MotherTornadoAgent_G> {};
/// A small tornado that follows a path of points.
class SmallTornadoAgent_G : public TornadoClass<SmallTornadoAgent_G, TornadoAgent_G> {
public:
    /// As every tornado, then its node's two distance limits: 501 and 1001.
    void AddToWorld(Handle_Z worldHandle) override;

protected:
    const char* MoverClass() const override { return "SmallTornadoManipulator_G"; }
    uint32_t InitFlags() const override { return 0x8024000; }
};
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
