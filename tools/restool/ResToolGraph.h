#pragma once

#include <string>
#include <vector>

class Graph_Z;

/// restool graph FILE GRAPH LEVEL QUERY...: one query on a level of a loaded graph, every link
/// weighing 1.0 in both directions:
///   search START [--reverse] [--mask M] [--recompute]   every vertex's distance from START
///   nearest X Y Z MASK                                    the vertex nearest the point
///   cells                                                 the cell grid: every listed cell
/// Answers the exit code (0, or 2 for a wrong query); the lines go to out, errors to error.
int RunGraphQuery(const std::vector<std::string>& words, Graph_Z& graph, std::string& out, std::string& error);
