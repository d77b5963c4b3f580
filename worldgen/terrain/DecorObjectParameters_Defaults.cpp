/*
 * Holds the default ground and decor colours as a table and writes them, with two int settings,
 * into the parameter block. A row pairs one colour with the indices that share it, and together
 * the rows name each index from 0 to 122 exactly once. Start calls SetDefaults as its last step,
 * so a block is usable before any parameter line is read.
 */
#include "worldgen/terrain/DecorObjectParameters.h"

#include <initializer_list>

namespace {

// One default colour and the indices that share it; alpha is 1 unless stated.
struct DefaultColour {
    // Only refers to its backing array. For a table at namespace scope that array lives as long as
    // the table; a row kept from a temporary would be left dangling.
    std::initializer_list<int> indices;
    float r;
    float g;
    float b;
    // A row with three numbers gets this value; the row of index 110 is the one that states its
    // own, 0.
    float a = 1.0f;
};

// The sand shade shared by the two runs of sand colours.
constexpr float kSandR = 0.7529f;
constexpr float kSandG = 0.6745f;
constexpr float kSandB = 0.4392f;

// A new colour index needs a row here as well as a larger kColourCount, or it keeps the zeros of
// Colour. Should an index appear in two rows, the later row wins.
const DefaultColour kDefaultColours[] = {
    {{0, 59}, 0.0250f, 0.0500f, 0.1000f},
    {{1, 60}, 0.0750f, 0.0750f, 0.1000f},
    {{2, 61}, 0.1000f, 0.1000f, 0.0750f},
    {{3, 62}, 0.0800f, 0.1160f, 0.0620f},
    {{4, 6, 63, 65}, 0.2576f, 0.2268f, 0.1624f},
    {{5, 64}, 0.1840f, 0.1620f, 0.1160f},
    {{7, 66}, 0.0588f, 0.0784f, 0.0255f},
    {{8, 67}, 0.2972f, 0.2340f, 0.1498f},
    {{9}, 0.1020f, 0.2040f, 0.1080f},
    {{10, 12}, 0.1200f, 0.1050f, 0.0900f},
    {{11}, 0.1588f, 0.1529f, 0.1529f},
    {{13}, 0.0600f, 0.0525f, 0.0450f},
    {{14, 68}, 0.0569f, 0.0569f, 0.0529f},
    {{15, 69}, 0.0784f, 0.0784f, 0.0784f},
    {{16, 70}, 0.0529f, 0.0510f, 0.0471f},
    {{17, 71}, 0.3431f, 0.2549f, 0.1863f},
    {{18, 19, 22, 23, 26, 27, 30, 31, 34, 35}, kSandR, kSandG, kSandB},
    {{72, 73, 76, 77, 80, 81, 84, 85, 88, 89}, kSandR, kSandG, kSandB},
    {{20, 74}, 0.2529f, 0.2196f, 0.1647f},
    {{21, 42, 75, 93}, 0.3794f, 0.3294f, 0.2471f},
    {{24, 78}, 0.2438f, 0.1313f, 0.0562f},
    {{25, 43, 53, 79, 95, 105}, 0.2813f, 0.1500f, 0.0750f},
    {{28, 82}, 0.2843f, 0.2843f, 0.2745f},
    {{29, 83}, 0.3627f, 0.3627f, 0.3529f},
    {{32, 86}, 0.0529f, 0.0510f, 0.0529f},
    {{33, 87}, 0.2062f, 0.1875f, 0.2062f},
    {{36, 90}, 0.1509f, 0.1597f, 0.1685f},
    {{37, 51, 92, 101}, 0.2188f, 0.2124f, 0.1956f},
    {{38, 48, 94, 104}, 0.2250f, 0.1313f, 0.0562f},
    {{39, 49, 96, 106}, 0.2683f, 0.2839f, 0.2995f},
    {{40, 50, 98, 108}, 0.0838f, 0.0887f, 0.0936f},
    {{41, 91}, 0.2995f, 0.2683f, 0.1747f},
    {{44, 54, 97, 107}, 0.4493f, 0.4025f, 0.2621f},
    {{45, 55, 99, 109}, 0.1498f, 0.1342f, 0.0874f},
    {{46, 100}, 0.1094f, 0.1062f, 0.0978f},
    {{47, 102}, 0.1492f, 0.1448f, 0.1334f},
    {{52, 103}, 0.2486f, 0.2413f, 0.2223f},
    {{56}, 1.0000f, 1.0000f, 1.0000f},
    {{57}, 0.0471f, 0.0627f, 0.0204f},
    {{58}, 0.9500f, 0.9500f, 0.9500f},
    {{110}, 0.0f, 0.0f, 0.0f, 0.0f},
    {{111, 112, 113, 114, 115, 116, 117, 118}, 0.5f, 0.5f, 0.5f},
    {{119, 120, 121, 122}, 0.0975f, 0.0780f, 0.0780f},
};

// The decor layers' two int settings.
constexpr int32_t kDefaultIntSettings[2] = {40, 3};

} // namespace

// Overwrites all four components, so colours set earlier by SetColour or ReadColourLine are lost,
// alpha included. Layer settings and layer counts are not touched.
void DecorObjectParameters::SetDefaults()
{
    for (const DefaultColour& entry : kDefaultColours) {
        for (const int index : entry.indices)
            colours[index] = {entry.r, entry.g, entry.b, entry.a};
    }
    intSettings[0] = kDefaultIntSettings[0];
    intSettings[1] = kDefaultIntSettings[1];
}
