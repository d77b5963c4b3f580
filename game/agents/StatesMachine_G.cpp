#include "game/agents/StatesMachine_G.h"

void StateTemplate_G::Enter(void*)
{
}

void StateTemplate_G::Exit(void*)
{
}

bool StateTemplate_G::Update(void*)
{
    return true;
}

StateTemplate_G* StatesMachine_G::CreateState(int32_t)
{
    return nullptr;
}

void StatesMachine_G::DestroyState(StateTemplate_G*)
{
}

const char* StatesMachine_G::GetStateName(int32_t) const
{
    return nullptr;
}

void StatesMachine_G::RequestState(int32_t index)
{
    // The current index then always differs from the request, so the next update restarts the
    // requested state even when it is the one running.
    current = index == requested ? kNoState : requested;
    requested = index;
}

bool StatesMachine_G::Update(void* context)
{
    updateStart = requested;
    stable = 1;
    bool result = false;
    for (int round = 0; round < kMaxRounds; ++round) {
        if (current != requested && !Transition(context))
            break;
        stable = 1;
        if (!state)
            break;
        result = state->Update(context);
        if (current == requested)
            break;
        // The state asked for another during its entry or its update.
        updateStart = requested;
    }
    stable = 1;
    return result;
}

bool StatesMachine_G::Transition(void* context)
{
    stable = 0;
    if (state) {
        state->Exit(context);
        DestroyState(state);
        state = nullptr;
    }
    state = CreateState(requested);
    if (!state) {
        // The request stays: the next update asks the factory again.
        current = kNoState;
        return false;
    }
    state->owner = this;
    state->Enter(context);
    current = requested;
    return true;
}

void StatesMachine_G::Reset()
{
    if (state)
        DestroyState(state);
    state = nullptr;
    current = kNoState;
    requested = kNoState;
}
