#pragma once

#include "game/items/MissionInfo.h"

class GeneratedOfflineVisibleObject;
class Node_Z;
class StockRoads;
class UserDefine_Z;

/// Appends one edited race (kind 29) per level object whose parameter text has "MISSION_COURSE",
/// searching first, its following siblings and all their descendants: the race keywords of the
/// object, then its children marked "editRaceStart", "editRaceCheck" and "editRaceEnd" give its
/// places, gate widths and nearest roads; with "EditRacePoppingCheckpoint" the checkpoint objects
/// are kept and hidden. Each race's start goes into the container's start grid. Heights are the
/// objects' own. Main thread.
void ReadEditedRaces(GeneratedOfflineVisibleObject& container, Node_Z& first, const StockRoads& roads);

/// Reads the race keywords of a MISSION_COURSE object's parameter texts (either may be null) into
/// race, in their fixed order (so "editRaceNbLap" wins over "editRaceNbLoop"); a missing keyword,
/// a value out of range or a pair given by halves leaves the field as it was. True when the
/// checkpoints pop ("EditRacePoppingCheckpoint").
bool ReadEditedRaceKeywords(UserDefine_Z* ownText, UserDefine_Z* objectText, MissionInfo& race);

/// The object itself when its parameter text has the keyword, else the first such object among
/// its descendants (depth first) and then its following siblings and theirs; null when none.
Node_Z* FindObjectWithParam(Node_Z* object, const char* keyword);

/// The gate of a checkpoint object from its flags "CP_LEFT" and "CP_RIGHT" (looked for below the
/// checkpoint only): the midpoint, the turn about the vertical axis from left to right, and half
/// the horizontal distance between them; false when a flag is missing.
bool GetCheckpointGate(Node_Z& checkpoint, Vec3f& position, RaceOrientation& orientation, float& halfWidth);
