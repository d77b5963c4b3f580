#pragma once

#include "engine/maths/Vec3f.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// A graph described as text, one keyword line each ("//" starts a comment):
///
///     value WORD                      the graph value (default 0)
///     level                           starts a level (the lines below fill the last one)
///     vertex X Y Z [FLAGS [TEXT]]     a vertex; TEXT is its parameter text, ';' between lines
///     edge A B [oneway]               an edge between vertex indexes A and B, two-way by default
///     box X0 Y0 Z0 X1 Y1 Z1           the level's box (default: the box of its vertices)
struct GraphText {
    struct Vertex {
        Vec3f position;
        uint32_t flags = 0;
        std::string text;
    };
    struct Edge {
        uint32_t a = 0;
        uint32_t b = 0;
        bool twoWay = true;
    };
    struct Level {
        std::vector<Vertex> vertices;
        std::vector<Edge> edges;
        bool hasBox = false;
        Vec3f boxMin;
        Vec3f boxMax;
    };
    uint32_t value = 0;
    std::vector<Level> levels;

    /// False with error naming the line; out is then left as it was.
    static bool Parse(std::string_view text, GraphText& out, std::string& error);
};

/// The stored Graph_Z payload of the graph: every level built with the level's own builders
/// (edges listed where AddEdge lists them) and its cell grid built by BuildCellGrid. False with
/// error when an edge is refused (a joined pair, or a vertex of more than 255 links).
bool WriteGraphPayload(const GraphText& graph, std::vector<uint8_t>& out, std::string& error);
