/*
 * Fits a player's key cursors to the track counts of an animation and rewinds them to the start.
 */
#include "engine/anim/ChannelCursors.h"

#include "engine/anim/Animation_Z.h"

void ChannelCursors::Resize(const Animation_Z& animation)
{
    bones.resize(animation.boneTracks.size());
    materials.resize(animation.materialTracks.size());
    parts.resize(animation.partTracks.size());
    morphs.resize(animation.morphTracks.size());
    // Entries kept by resize() would otherwise still hold the previous animation's key positions.
    Reset();
}

void ChannelCursors::Reset()
{
    for (BoneCursor& cursor : bones)
        cursor = BoneCursor();
    for (MaterialCursor& cursor : materials)
        cursor = MaterialCursor();
    for (uint16_t& cursor : parts)
        cursor = 1;
    for (uint16_t& cursor : morphs)
        cursor = 1;
}
