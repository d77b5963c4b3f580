#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

class MovingAgent_Z;

/// The tornado agents that are in a world, in the order they entered: a tornado agent enters
/// when added to a world and leaves when removed or destroyed. The one registry of the program;
/// main thread.
class TornadoRegistry {
public:
    /// At most this many tornadoes take part in the queries.
    static constexpr int32_t kMaxActive = 32;

    /// Appends the agent unless it is there already.
    static void Add(MovingAgent_Z* agent);
    /// Takes out the first match; the storage goes with the last agent.
    static void Remove(MovingAgent_Z* agent);
    static uint32_t Count() { return agents.GetCount(); }
    static MovingAgent_Z* At(uint32_t index) { return agents[index]; }

private:
    static inline DynArray_Z<MovingAgent_Z*> agents;
};

/// The live tornadoes (node resolved and shown, mover resolved) of the registry in order, or of
/// an installed position source, at most 32: positions, and radii when asked (null: not). The count.
int32_t CollectActiveTornadoes(Vec3f* positions, float* radii);
