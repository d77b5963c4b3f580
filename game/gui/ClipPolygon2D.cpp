#include "game/gui/ClipPolygon2D.h"

#include "engine/maths/ColorPack.h"

#include <algorithm>
#include <cstdint>

namespace {

struct ClipEdge {
    bool vertical;                      ///< the edge is a line of constant x
    float edge;
    bool keepAbove;                     ///< inside means coordinate >= edge
};

float ClipCoordinate(const Vertex2D& v, const ClipEdge& e)
{
    return e.vertical ? v.x : v.y;
}

bool IsInside(const Vertex2D& v, const ClipEdge& e)
{
    const float c = ClipCoordinate(v, e);
    return e.keepAbove ? c >= e.edge : c <= e.edge;
}

float Channel(uint32_t colour, int shift)
{
    return static_cast<float>((colour >> shift) & 0xFFu) / 255.0f;
}

uint32_t LerpColour(uint32_t from, uint32_t to, float t)
{
    auto lerp = [&](int shift) { return Channel(from, shift) + (Channel(to, shift) - Channel(from, shift)) * t; };
    return PackColorARGB(lerp(16), lerp(8), lerp(0), lerp(24));
}

// The crossing of the segment from the inside vertex to the outside one with the edge, written
// over target (whose z stays).
void Cross(const Vertex2D& inside, const Vertex2D& outside, const ClipEdge& e, Vertex2D& target)
{
    const float in = ClipCoordinate(inside, e);
    const float t = (in - e.edge) / (in - ClipCoordinate(outside, e));
    const float z = target.z;
    if (e.vertical) {
        target.x = e.edge;
        target.y = inside.y + (outside.y - inside.y) * t;
    } else {
        target.y = e.edge;
        target.x = inside.x + (outside.x - inside.x) * t;
    }
    target.u = inside.u + (outside.u - inside.u) * t;
    target.v = inside.v + (outside.v - inside.v) * t;
    target.colour = LerpColour(inside.colour, outside.colour, t);
    target.z = z;
}

// One pass. The ring is turned so that an inside vertex comes first, so that no run wraps past
// the end, and turned back afterwards so that vertex 0 (or the crossing that took its place: the
// first of its run's two when it began the run, else the second) leads again.
bool ClipPass(DynArray_Z<Vertex2D, 32>& ring, const ClipEdge& e)
{
    const uint32_t n = ring.GetCount();
    uint32_t start = 0;
    while (start < n && !IsInside(ring[start], e))
        ++start;
    if (start == n)
        return false;
    std::rotate(ring.begin(), ring.begin() + start, ring.end());
    uint32_t origin = (n - start) % n;
    uint32_t i = 1;
    while (i < ring.GetCount()) {
        if (IsInside(ring[i], e)) {
            ++i;
            continue;
        }
        uint32_t k = 1;
        while (i + k < ring.GetCount() && !IsInside(ring[i + k], e))
            ++k;
        const Vertex2D lastOutside = ring[i + k - 1];
        if (k == 1) {
            ring.Insert(ring[i], i + 1);
        } else {
            for (uint32_t r = 0; r < k - 2; ++r)
                ring.RemoveAt(i + 1);
        }
        if (origin >= i + k)
            origin = origin + 2 - k;
        else if (origin > i)
            origin = i + 1;
        const Vertex2D& before = ring[i - 1];
        const Vertex2D& after = ring[(i + 2) % ring.GetCount()];
        const Vertex2D firstOutside = ring[i];
        Cross(before, firstOutside, e, ring[i]);
        Cross(after, lastOutside, e, ring[i + 1]);
        i += 2;
    }
    std::rotate(ring.begin(), ring.begin() + origin, ring.end());
    return true;
}

} // namespace

bool ClipPolygon2D(DynArray_Z<Vertex2D, 32>& ring, float left, float right, float top, float bottom)
{
    const ClipEdge edges[4] = {{true, left, true}, {true, right, false}, {false, top, true}, {false, bottom, false}};
    for (const ClipEdge& e : edges)
        if (!ClipPass(ring, e))
            return false;
    return true;
}
