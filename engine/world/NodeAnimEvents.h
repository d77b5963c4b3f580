#pragma once

#include <cstdint>

class AnimFrame_Z;

/// How the fired events of a node animation act.
enum class NodeAnimEventUse {
    Play,        ///< every effect, then the owner's message
    StartState,  ///< the rewind's start state: visibility, lights and particles only, no sounds or messages
};

/// Fires the events of the window [from, to) of the animation into the animation manager's write
/// list and applies each (see NodeAnimEventUse).
void FireNodeAnimEvents(AnimFrame_Z& animation, float from, float to, NodeAnimEventUse use);
