/*
 * Reaches a creature's mover through dynamic casts, so an agent or manipulator of another type
 * gives null.
 */
#include "game/agents/CreatureVolumeMover.h"

#include "engine/agents/MovingAgent_Z.h"

CreatureVolumeMover* CreatureVolumeMover::Of(Handle_Z agent)
{
    const auto* moving = dynamic_cast<const MovingAgent_Z*>(agent.Get());
    return moving != nullptr ? dynamic_cast<CreatureVolumeMover*>(moving->GetMove().Get()) : nullptr;
}
