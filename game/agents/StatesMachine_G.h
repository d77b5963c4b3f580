#pragma once

#include "engine/kernel/BaseObject_Z.h"

#include <cstdint>

class StatesMachine_G;

/// The base of a state run by a StatesMachine_G. The machine creates it through its factory,
/// gives it its owner, and destroys it; derived states add their own data. The context is
/// whatever the machine's owner passes to StatesMachine_G::Update. Main thread.
class StateTemplate_G {
public:
    virtual ~StateTemplate_G() = default;
    virtual void Enter(void* context);
    virtual void Exit(void* context);
    /// The state's work of one update; true here.
    virtual bool Update(void* context);

    StatesMachine_G* owner = nullptr;
};

/// Runs one state object at a time, chosen by an integer index. A request takes effect at the
/// next update, which exits and destroys the current state, creates the requested one through
/// CreateState, enters it and updates it. The machine owns its state; destroying the machine does
/// not destroy the state, so the owner calls Reset first. Created through the class manager
/// ("StatesMachine_G") or embedded by its owner; main thread.
class StatesMachine_G : public BaseObject_Z {
public:
    static constexpr int32_t kNoState = -1;
    /// Transitions that one update carries out at most, so a cycle of requests ends.
    static constexpr int kMaxRounds = 9;

    StatesMachine_G() = default;
    ~StatesMachine_G() override = default;

    /// The factory of the machine's states; none here.
    virtual StateTemplate_G* CreateState(int32_t index);
    /// Deletes a state made by CreateState; nothing here.
    virtual void DestroyState(StateTemplate_G* state);
    /// The name of a state for the debug displays; none here.
    virtual const char* GetStateName(int32_t index) const;

    /// Asks for a state at the next update; asking for the running state restarts it.
    void RequestState(int32_t index);
    /// Carries out the pending transitions and updates the current state; the last update's result.
    bool Update(void* context);
    /// Destroys the current state and forgets the indices (the object's reset).
    void Reset() override;

    int32_t GetRequestedState() const { return requested; }
    int32_t GetCurrentState() const { return current; }
    int32_t GetUpdateStartState() const { return updateStart; }
    bool IsStable() const { return stable != 0; }
    StateTemplate_G* GetState() const { return state; }

private:
    /// Exits and destroys the current state and makes the requested one; false when the factory
    /// gave none.
    bool Transition(void* context);

    int32_t requested = kNoState;
    int32_t updateStart = kNoState;
    int32_t current = kNoState;
    uint8_t stable = 1;
    StateTemplate_G* state = nullptr;
};
