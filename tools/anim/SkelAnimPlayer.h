#pragma once

#include <string>
#include <vector>

/// "animtool play SKELETON.txt ANIMATION.txt PLAYER DT...": the skeletal animation played from
/// time 0 on channel 0 of a player ("play": PlayAnim_Z, "blend": PlayBlendAnim_Z) bound to the
/// skeleton; after each update of DT seconds the channel time and every bone's local position,
/// rotation and scale are printed. Output to out, ">?" lines to error; the exit code.
int PlaySkelAnimFile(const std::vector<std::string>& words, std::string& out, std::string& error);
