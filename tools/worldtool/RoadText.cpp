#include "tools/worldtool/RoadText.h"

#include "tools/worldtool/WorldToolArgs.h"
#include "worldgen/roads/RoadRecord.h"
#include "worldgen/roads/StockLakes.h"
#include "worldgen/roads/StockRoads.h"

#include <cmath>
#include <sstream>

namespace {

std::vector<std::string> RoadTextWords(const std::string& line)
{
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

uint32_t RoadTextFlag(const std::string& word)
{
    if (word == "hidden")
        return roadflags::kHidden;
    if (word == "no-forward")
        return roadflags::kNoForward;
    if (word == "no-backward")
        return roadflags::kNoBackward;
    if (word == "no-loop")
        return roadflags::kNoLoop;
    if (word == "closed")
        return roadflags::kClosed;
    return 0;
}

/// A "road" line into road; empty when it reads, else what is wrong.
std::string ReadRoadLine(const std::vector<std::string>& words, RoadTextRoad& road)
{
    int32_t type = -1;
    if (words.size() < 2 || !WorldToolArgs::ReadInt(words[1], type) || type < 0 || type >= kRoadTypeCount)
        return "a road line is \"road TYPE [flags]\" with TYPE 0 to 20";
    road.type = static_cast<uint8_t>(type);
    for (size_t i = 2; i < words.size(); ++i) {
        const uint32_t flag = RoadTextFlag(words[i]);
        if (flag == 0)
            return "unknown road flag " + words[i];
        road.flags |= flag;
    }
    return {};
}

std::string ReadPointLine(const std::vector<std::string>& words, RoadTextRoad& road)
{
    if (words.size() % 2 != 0)
        return "a point line holds pairs X Z";
    for (size_t i = 0; i < words.size(); i += 2) {
        Vec2f p;
        if (!WorldToolArgs::ReadFloat(words[i], p.x) || !WorldToolArgs::ReadFloat(words[i + 1], p.y))
            return "bad number in " + words[i] + " " + words[i + 1];
        if (std::fabs(p.x) > RoadText::kMaxCoordinate || std::fabs(p.y) > RoadText::kMaxCoordinate)
            return "a coordinate lies beyond 65000";
        if (road.points.size() >= static_cast<size_t>(RoadText::kMaxPoints))
            return "a road holds at most 4095 points";
        road.points.push_back(p);
    }
    return {};
}

std::string ReadLakeLine(const std::vector<std::string>& words, RoadTextLake& lake)
{
    if (words.size() != 5 || !WorldToolArgs::ReadFloat(words[1], lake.x) || !WorldToolArgs::ReadFloat(words[2], lake.z)
        || !WorldToolArgs::ReadFloat(words[3], lake.halfSize) || !WorldToolArgs::ReadFloat(words[4], lake.level))
        return "a lake line is \"lake X Z HALFSIZE LEVEL\"";
    if (!(lake.halfSize > 0.0f) || std::fabs(lake.x) + lake.halfSize > RoadText::kMaxCoordinate
        || std::fabs(lake.z) + lake.halfSize > RoadText::kMaxCoordinate)
        return "a lake needs a positive half-size and must lie within 65000";
    return {};
}

} // namespace

bool RoadText::Parse(const std::string& text, const std::string& name, std::string& error)
{
    std::vector<RoadTextRoad> read;
    std::vector<RoadTextLake> readLakes;
    bool inRoad = false;
    std::istringstream lines(text);
    int32_t number = 0;
    std::string problem;
    for (std::string line; problem.empty() && std::getline(lines, line);) {
        ++number;
        const std::vector<std::string> words = RoadTextWords(line);
        if (words.empty())
            continue;
        if (words[0] == "road") {
            if (!read.empty() && read.back().points.empty()) {
                problem = "the road of line " + std::to_string(read.back().line) + " has no points";
                break;
            }
            read.emplace_back();
            read.back().line = number;
            problem = ReadRoadLine(words, read.back());
            inRoad = true;
        } else if (words[0] == "lake") {
            if (!read.empty() && read.back().points.empty()) {
                problem = "the road of line " + std::to_string(read.back().line) + " has no points";
                break;
            }
            readLakes.emplace_back();
            problem = ReadLakeLine(words, readLakes.back());
            inRoad = false;
        } else if (read.empty()) {
            problem = "points before the first road line";
        } else if (!inRoad) {
            problem = "points after a lake line";
        } else {
            problem = ReadPointLine(words, read.back());
        }
    }
    if (problem.empty() && !read.empty() && read.back().points.empty()) {
        number = read.back().line;
        problem = "the road has no points";
    }
    if (!problem.empty()) {
        error = ">? " + name + ": line " + std::to_string(number) + ": " + problem;
        return false;
    }
    roads = std::move(read);
    lakes = std::move(readLakes);
    return true;
}

std::string RoadText::BuildStore(StockRoads& store) const
{
    for (const RoadTextRoad& road : roads) {
        int32_t count = static_cast<int32_t>(road.points.size());
        const int32_t index = store.AddRoad(road.points.data(), count, road.type);
        if (index < 0)
            return "the road of line " + std::to_string(road.line) + " cannot be stored";
        store.Road(index).SetFlags(road.flags);
    }
    if (!store.BuildGrid(true))
        return "too many roads meet in one grid cell";
    store.LinkJunctions();
    return {};
}

void RoadText::BuildLakes(StockLakes& store) const
{
    store.Clear();
    for (const RoadTextLake& l : lakes) {
        DataLake& lake = store.Lake(store.AddLake());
        lake.SetUp(l.x - l.halfSize, l.z - l.halfSize, l.x + l.halfSize, l.z + l.halfSize, l.halfSize * 0.0625f);
        lake.level = l.level;
        lake.FillAll();
    }
    store.BuildGrid(true);
}
