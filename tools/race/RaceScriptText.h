#pragma once

#include "engine/maths/Vec3f.h"

#include <string>
#include <vector>

struct MissionInfo;

/// Reads the first race of a race editor script: the lines from "EMD_Begin" to "EMD_End", words
/// split on blanks, as the race editor commands read them: "EMD_SetStartPos" and "EMD_SetEndPos"
/// (x y z), "EMD_SetStartRot" and "EMD_SetEndRot" (a yaw in degrees, or a rotation vector and
/// 1.0), "EMD_SetCheckpoint" (x y z [rotation vector, w [kind 0 to 2 [yaw]]]) and "EMD_SetNbLoop".
/// Other "EMD_" lines and '/' comments are skipped. False with "line N: what" in error.
/// A refused script leaves race as it was.
bool ReadRaceScript(const std::string& text, MissionInfo& race, std::string& error);

/// Reads the tool's course lines of a race file (outside the race editor's vocabulary): each
/// "CourseLine x z x z ..." line is one line of the race's spline network, at least two ground
/// points (height 0), in the order given. No such line leaves lines empty. False with "line N:
/// what" in error for a line with an odd count, fewer than two points or a word that is no number.
bool ReadRaceCourseLines(const std::string& text, std::vector<std::vector<Vec3f>>& lines, std::string& error);
