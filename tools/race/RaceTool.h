#pragma once

#include <cstdio>
#include <string>
#include <vector>

/// The race tool: asks the route guidance and the map's records what they answer for road and
/// world texts, without the game. Commands (later ones come with the races):
///   route <world text> <road text> x0 z0 x1 z1 [profile [variant]]
///       the GPS route between two points (profile 6 variant 1 by default): found, roads, cost,
///       length, route points and the next turn
///   cost <road text> <road> <profile> <variant> [--world=<world text>]
///       one road's cost under a profile, in both directions (level ground without a world)
///   quadtree x z r [x z r ...]
///       circles revealed on a map-sized visited-cells tree: split nodes, leaves, visited nodes
///   chain <world text> <road text> <race file> [x z ...]
///       the path chain that racers get for the first race of a race editor script, its blocks,
///       then for each point in turn the cursor's block, position, widths, remaining distance and
///       the path ahead; the file's "CourseLine x z x z ..." lines make a spline network under the
///       race's world object, whose chain joins the gates by spline blocks, and its map polyline
///   grid <world text> <road text> <race file> n [scenario] [--difficulty=d] [--aitime=s] [--length=m]
///       n AI drivers created for the race on its start grid and put on its chain: the grid places
///       (the player's last), each driver's tier, pacing and AI time, and the ranked racers
///   drive <world text> <road text> <race file> n seconds [dt]
///       n AI drivers of the race driving with the race state forced to racing, their vehicles
///       shown at their poses by the AI cars' map objects: one CSV row a frame and driver
///   gridpath <world text> x0 z0 x1 z1 [--roads=<road text>]
///       a terrain grid search from the first point to the second, run frame by frame as the game
///       does (roads and square lakes of the road text): frames, expansions, cells, the route
///   generate <world text> <road text or chunk> <out folder>
///       the race generator's full run on the world's road network: its log, then the mission list
///       (autoSaveMission.txt) and stat.txt written into the folder
///   options word [word ...]
///       the short text of each start-option word, one line each: the word in hexadecimal, the text
class RaceTool {
public:
    RaceTool(std::FILE* out, std::FILE* err) : out(out), err(err) {}
    /// The exit code: 0 done, 1 failed, 2 a wrong command line.
    int Run(const std::vector<std::string>& args);

private:
    int Usage(bool wanted = false);
    int Fail(const std::string& what);
    int Route(const std::vector<std::string>& args);
    int Cost(const std::vector<std::string>& args);
    int QuadTree(const std::vector<std::string>& args);
    int Chain(const std::vector<std::string>& args);
    int GridPath(const std::vector<std::string>& args);
    int Grid(const std::vector<std::string>& args);
    int Drive(const std::vector<std::string>& args);
    int Options(const std::vector<std::string>& args);
    int Generate(const std::vector<std::string>& args);

    std::FILE* out;
    std::FILE* err;
};
