/*
 * Defines out of line the interface's one member that isn't pure virtual.
 */
#include "engine/kernel/SoundSceneLink.h"

SoundSceneLink::~SoundSceneLink() = default;
