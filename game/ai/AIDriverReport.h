#pragma once

#include <string>
#include <vector>

class IAManipulator_G;
struct AIStartSlot;
struct RacerList;

// The plain-text lines of the AI drivers and the racers that "WriteGameLog" and racetool print:
// one record a line, fields in a fixed order.

/// "grid place P row R column C position X Y Z heading H" per place (heading in degrees, 0
/// along +z, 90 along +x).
std::string StartGridText(const std::vector<AIStartSlot>& grid);
/// "ai drivers N simple S eliminated E", "ai models" with the model of each of the 32 records,
/// then per driver in use its tier, fraction, grid place,
/// name text, model, start acceleration, AI time (given or derived), target time, planned
/// duration, retired flag and progress.
std::string AIDriversText(const IAManipulator_G& manager);
/// The header of the drive rows: "time,driver,x,y,z,speed,limit,aim_x,aim_z,follow,curves,rank,
/// remaining,recovery,car_x,car_z".
std::string AIDriveCsvHeader();
/// One CSV row per driver in use at that race time: position, planar speed, speed limit, aim
/// point, follow flag, curve count, rank, remaining distance, recovery state (0 idle, 1 reversing,
/// 2 crash delay, 3 checkpoint wait, 4 recovering) and where its vehicle stands (its position
/// when it has none).
std::string AIDriveCsvRows(const IAManipulator_G& manager, float time);
/// "ai drive" and the row's fields, one line per driver in use (nothing without drivers).
std::string AIDriveText(const IAManipulator_G& manager);
/// "racers N finished F changed C", then per racer in list order its kind, name, passed count,
/// lap, state, remaining distance and rank.
std::string RacerListText(const RacerList& list);
