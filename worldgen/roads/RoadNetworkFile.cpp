/*
 * Turns a road store into the text of the network file and writes it under a plain file name. The
 * name is checked first, then RoadNetworkText builds the whole text in memory before the output
 * writer gets it. One test of the hidden flag decides both the count in the header and the roads
 * written, which keeps the two in step.
 */
#include "worldgen/roads/RoadNetworkFile.h"

#include "engine/kernel/Log_Z.h"
#include "engine/io/OutputTextFile.h"
#include "worldgen/roads/RoadTypes.h"
#include "worldgen/roads/StockRoads.h"

#include <cstdio>

namespace {

void AppendRoadFileLine(std::string& text, const char* format, double a, double b)
{
    char line[96];
    // snprintf returns the length the full text would have, which can exceed the buffer, so the
    // append is capped at the 95 characters kept. With "%g %g ", 12.5 and -300 give "12.5 -300 ".
    const int n = std::snprintf(line, sizeof line, format, a, b);
    if (n > 0)
        text.append(line, static_cast<size_t>(n) < sizeof line ? static_cast<size_t>(n) : sizeof line - 1);
}

bool IsVisibleRoad(const StockRoads& roads, int32_t road)
{
    return !roads.Road(road).HasFlags(roadflags::kHidden);
}

} // namespace

int32_t roadnetworkfile::FileTypeCode(uint8_t type)
{
    // The network file writes only the types a road can have (0 to 20).
    return type <= 20 ? RoadTypeToFileCode(type) : 0;
}

std::string roadnetworkfile::RoadNetworkText(const StockRoads& roads)
{
    std::string text = "TimeToGenerate 0h 0m 1s\n";
    int32_t visible = 0;
    for (int32_t i = 0; i < roads.GetNbItems(); ++i)
        visible += IsVisibleRoad(roads, i) ? 1 : 0;
    text += "GenRoadNb " + std::to_string(visible) + "\n";
    AppendRoadFileLine(text, "GenRoadMin %g %g\n", roads.MinX(), roads.MinZ());
    AppendRoadFileLine(text, "GenRoadMax %g %g\n", roads.MaxX(), roads.MaxZ());
    for (int32_t i = 0; i < roads.GetNbItems(); ++i) {
        if (!IsVisibleRoad(roads, i))
            continue;
        const RoadRecord& r = roads.Road(i);
        // A road with the points (0, 0) and (10, 5) gives its type code and a count of 2 here,
        // then "0 0 10 5 " on the next line.
        text += "Road " + std::to_string(FileTypeCode(r.Type())) + " " + std::to_string(r.Count()) + "\n";
        for (int32_t k = 0; k < r.Count(); ++k) {
            const Vec2f p = roads.GetPoint(i, k);
            AppendRoadFileLine(text, "%g %g ", p.x, p.y);
        }
        text += "\n";
    }
    text += "END\n";
    return text;
}

bool WriteRoadNetworkFile(std::string_view name, std::string_view outputFolder, const StockRoads& roads)
{
    // The file goes straight into the output folder: a name naming a folder is refused too.
    if (name.empty() || name.find_first_of("/\\>:") != std::string_view::npos || name == "." || name == "..") {
        LogF(kLogChannel, 0, ">? SaveRoadFile: %.*s is not a plain file name", static_cast<int>(name.size()),
             name.data());
        return false;
    }
    return WriteOutputTextFile(name, outputFolder, roadnetworkfile::RoadNetworkText(roads), "SaveRoadFile");
}
