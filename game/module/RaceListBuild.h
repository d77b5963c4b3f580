#pragma once

#include "worldgen/roads/RaceDesc.h"

class VisibleObjectMgr_G;

/// Builds the level's running race list into the visible-object manager: every closed race of
/// the scripted race list (the race editor's and the recorded ones) becomes a race entry with its
/// name, start position and start rotation, in list order. The generated world's races join when
/// the race generation lists them. The list is rebuilt when the world starts, when the game starts
/// ("GAMEStarted") and on "BuildMissionList"; a race keeps the career state (medal, unlocked and
/// revealed bytes, career order, texts) that the list held under its name.
void BuildRaceList(VisibleObjectMgr_G& visible, const RaceDescArray& scripted);
