#pragma once

#include <string>
#include <vector>

class Node_Z;

/// Whether words[0] names one of the collision queries (cast, sweep, contacts, triangles,
/// boxes, spheres, curvepoint).
bool IsMeshQuery(const std::string& command);

/// Runs the query of words (the command, FILE, NODE, then its numbers and --include HIGH:LOW,
/// --exclude HIGH:LOW) on the node's object and prints what it recorded. Returns the exit code:
/// 0, or 2 for a wrong command line (the usage goes to error).
int RunMeshQuery(const std::vector<std::string>& words, Node_Z& node, std::string& out, std::string& error);
