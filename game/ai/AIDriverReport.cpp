/*
 * Formats the state of the AI drivers and racers as text that a person or a script can read. Each
 * function builds and returns its own string and changes nothing in the manager or list it reads.
 * The CSV rows and the plain drive lines share one field writer and differ in their separator and
 * in what precedes the fields.
 */
#include "game/ai/AIDriverReport.h"

#include "engine/kernel/AppendFormat.h"
#include "game/ai/IAManipulator_G.h"
#include "game/vehicles/MVehicle_G.h"

#include <cmath>

std::string StartGridText(const std::vector<AIStartSlot>& grid)
{
    std::string text;
    for (size_t i = 0; i < grid.size(); ++i) {
        const AIStartSlot& slot = grid[i];
        const Vec3f forward = Quat::RotateVector(slot.orientation, {0.0f, 0.0f, 1.0f});
        // x goes first into atan2 so that the angle is measured from +z: a forward of (1, 0, 0)
        // gives 90. The result runs from -180 to 180.
        const double heading = std::atan2(double(forward.x), double(forward.z)) * 180.0 / 3.14159265358979;
        AppendFormat(text, "grid place %zu row %d column %d position %.2f %.2f %.2f heading %.1f\n", i, slot.row,
                     slot.column, double(slot.position.x), double(slot.position.y), double(slot.position.z),
                     heading);
    }
    return text;
}

std::string AIDriversText(const IAManipulator_G& manager)
{
    std::string text;
    AppendFormat(text, "ai drivers %d simple %u eliminated %d\n", manager.DriverCount(), manager.simpleMode,
                 manager.eliminatedCount);
    text += "ai models";
    // This loop covers the whole record array, not only the drivers in use, so the line has the
    // same number of fields whatever the driver count.
    for (int32_t i = 0; i < IAManipulator_G::kMaxDrivers; ++i)
        AppendFormat(text, " %d", manager.Driver(i).vehicleModel);
    text += "\n";
    for (int32_t i = 0; i < manager.DriverCount(); ++i) {
        const AIDriver& d = manager.Driver(i);
        const AIDriverProfile& p = d.profile;
        AppendFormat(text,
                     "  driver %d tier %d fraction %.3f place %d name %d model %d start acceleration %.2f ai time %.2f "
                     "%s target %.2f planned %.2f retired %u passed %d state %u\n",
                     i, p.tier, double(d.tierFraction), d.gridPlace, d.nameText, d.vehicleModel,
                     double(p.startAcceleration), double(d.aiTime), d.aiTimeDerived != 0 ? "derived" : "given",
                     double(p.targetTime), double(p.plannedDuration), d.retired, d.progress.passed, d.progress.state);
    }
    return text;
}

std::string RacerListText(const RacerList& list)
{
    std::string text;
    AppendFormat(text, "racers %u finished %d changed %u\n", list.Count(), list.finishedCount, list.rankChanged);
    for (uint32_t i = 0; i < list.Count(); ++i) {
        // The first Count() entries must all point to racers, as they are followed without a null
        // test. The index printed is the list position, which need not match the rank.
        RacerProgress& r = *list.racers[i];
        AppendFormat(text, "  racer %u kind %d name \"%s\" passed %d lap %d state %u remaining %.1f rank %d\n", i,
                     r.kind, r.GetName(), r.passed, r.lap, r.state, double(r.remaining), r.rank);
    }
    return text;
}

namespace {

// Writes the fourteen fields from x to car_z without a leading or trailing separator; the callers
// add what comes before and the line end. A field added or moved here needs the same change in
// AIDriveCsvHeader, or the columns no longer match their names.
void AppendDriveFields(std::string& text, const AIDriver& driver, char separator)
{
    const MVehicle_G* car = driver.Vehicle();
    // The driver's own position and that of its vehicle are both printed, so a reader can see how
    // far they have drifted apart; without a vehicle the two agree.
    const Vec3f at = car != nullptr ? car->position : driver.position;
    const char s = separator;
    AppendFormat(text, "%.3f%c%.3f%c%.3f%c%.3f%c%.3f%c%.3f%c%.3f%c%u%c%d%c%d%c%.3f%c%d%c%.3f%c%.3f",
                 double(driver.position.x), s, double(driver.position.y), s, double(driver.position.z), s,
                 double(driver.kinematicVelocity.LengthXZ()), s, double(driver.profile.speedLimit), s,
                 double(driver.aimPoint.x), s, double(driver.aimPoint.z), s, driver.follow, s, driver.curveCount, s,
                 driver.progress.rank, s, double(driver.progress.remaining), s, driver.RecoveryState(), s,
                 double(at.x), s, double(at.z));
}

} // namespace

std::string AIDriveCsvHeader()
{
    // Kept apart from the rows so that rows of many moments can follow a single header.
    return "time,driver,x,y,z,speed,limit,aim_x,aim_z,follow,curves,rank,remaining,recovery,car_x,car_z\n";
}

std::string AIDriveCsvRows(const IAManipulator_G& manager, float time)
{
    std::string text;
    for (int32_t i = 0; i < manager.DriverCount(); ++i) {
        // Time and driver index are the two leading columns of the header.
        AppendFormat(text, "%.4f,%d,", double(time), i);
        AppendDriveFields(text, manager.Driver(i), ',');
        text += "\n";
    }
    return text;
}

std::string AIDriveText(const IAManipulator_G& manager)
{
    std::string text;
    for (int32_t i = 0; i < manager.DriverCount(); ++i) {
        AppendFormat(text, "ai drive %d ", i);
        AppendDriveFields(text, manager.Driver(i), ' ');
        text += "\n";
    }
    return text;
}
