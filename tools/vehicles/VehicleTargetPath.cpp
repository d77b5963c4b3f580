/*
 * Parses a recorded path from CSV and looks up the row in force at a given time. Parse refuses
 * times that go backwards, and At relies on that order for its binary search. Rows are gathered in
 * a local path, which replaces the caller's only when the whole text was good.
 */
#include "tools/vehicles/VehicleTargetPath.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

constexpr const char* kTargetColumns = "time,px,py,pz,qx,qy,qz,qw,vx,vy,vz";

// The eleventh cell must be the one without a comma after it, so both 10 and 12 cells fail. strtof
// lets "nan" and "inf" through, as the path needs. It would also skip leading blanks and consume
// nothing of an empty cell, hence the separate tests for both.
bool ReadTargetCells(const std::string& line, float (&cells)[11])
{
    size_t at = 0;
    for (int i = 0; i < 11; ++i) {
        const size_t comma = line.find(',', at);
        if ((comma == std::string::npos) != (i == 10))
            return false;
        const std::string cell = line.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        char* end = nullptr;
        errno = 0;
        cells[i] = std::strtof(cell.c_str(), &end);
        if (cell.empty() || end != cell.c_str() + cell.size() || cell.find_first_of(" \t") != std::string::npos)
            return false;
        at = comma + 1;
    }
    return true;
}

} // namespace

bool VehicleTargetPath::Parse(std::string_view text, VehicleTargetPath& out, std::string& error)
{
    VehicleTargetPath path;
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Without this a first line with a Windows line end would not equal kTargetColumns and
        // would be read as numbers.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos || (number == 1 && line == kTargetColumns))
            continue;
        float c[11];
        if (!ReadTargetCells(line, c)) {
            error = ">? line " + std::to_string(number) + ": a target row is 11 numbers (" + kTargetColumns + ")";
            return false;
        }
        // A NaN time has to be caught by itself, since it compares false with anything and would
        // break the order At searches by. Equal times are allowed.
        if (!std::isfinite(c[0]) || (!path.rows.empty() && c[0] < path.rows.back().time)) {
            error = ">? line " + std::to_string(number) + ": the time must be a number not below the last row's";
            return false;
        }
        Row& row = path.rows.emplace_back();
        row.time = c[0];
        row.position = Vec3f(c[1], c[2], c[3]);
        row.orientation = Quat{c[4], c[5], c[6], c[7]};
        row.velocity = Vec3f(c[8], c[9], c[10]);
    }
    out = std::move(path);
    return true;
}

// upper_bound finds the first row later than time, and the one before it is the answer. With rows
// at 0, 1, 1 and 2, At(1.5) gives the second row of time 1 and At(-1) the row of 0. The pointer
// holds only while rows is unchanged.
const VehicleTargetPath::Row* VehicleTargetPath::At(float time) const
{
    if (rows.empty())
        return nullptr;
    const auto after = std::upper_bound(rows.begin(), rows.end(), time,
                                        [](float t, const Row& row) { return t < row.time; });
    return after == rows.begin() ? &rows.front() : &*(after - 1);
}
