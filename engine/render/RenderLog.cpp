/*
 * Records render calls as small fixed-size entries grouped by frame, and turns them into text only
 * on request. Recording goes through CurrentFrame, which opens a frame if there is none; free text
 * and 2D shapes are too big for an entry, so they go into side vectors of the same frame and the
 * entry keeps their index in ints[0]. Reading runs the other way: Text walks the frames,
 * FrameLines the entries of one, and FormatEntry picks the layout by event, following the index
 * back into the frame when needed.
 */
#include "engine/render/RenderLog.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>

namespace {

// The attribute has the compiler check the arguments against the format string, as it does for
// printf.
[[gnu::format(printf, 1, 2)]] std::string Format(const char* format, ...)
{
    // vsnprintf never writes past the buffer and always terminates it, so a longer result is cut
    // to 1023 characters.
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    return line;
}

// Lists the set bits in ascending type order: mask 0x5 gives the names of types 0 and 2 with a
// comma between. Bits from kPacketTypeCount upwards are ignored, and an empty list prints as "-"
// so that the line still has a word there.
std::string PacketNames(uint64_t mask)
{
    std::string names;
    for (int t = 0; t < kPacketTypeCount; ++t) {
        if ((mask >> t & 1u) == 0)
            continue;
        if (!names.empty())
            names += ',';
        names += kPacketTypeNames[t];
    }
    return names.empty() ? "-" : names;
}

const char* BufferKind(int32_t kind)
{
    return kind == 0 ? "vertex" : "index";
}

std::string Point(const Vec2f& p)
{
    return Format("(%g,%g)", p.x, p.y);
}

std::string Points(const Vec2f* points, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += ' ';
        text += Point(points[i]);
    }
    return text;
}

std::string Colour(const Float4& c)
{
    return Format("(%g,%g,%g,%g)", c.x, c.y, c.z, c.w);
}

// Eight hex digits with leading zeros, so key 0x1f prints as "0x0000001f"; 0 is reserved for no
// key.
std::string Key(uint32_t key)
{
    return key == 0 ? "none" : Format("0x%08x", key);
}

// Reads just the array entries that the shape's event fills. The strings made by Point, Points,
// Colour and Key are temporaries that live until the end of the full expression, so their c_str()
// pointers stay valid throughout the Format call.
std::string FormatShape(int8_t viewport, const RenderLogShape2D& s)
{
    switch (s.event) {
    case RenderEvent::Rect2D:
        return Format("rect2d v%d %s-%s uv=%s-%s top=%s bottom=%s depth=%g flag=%d material=%s", viewport,
                      Point(s.points[0]).c_str(), Point(s.points[1]).c_str(), Point(s.uv[0]).c_str(),
                      Point(s.uv[1]).c_str(), Colour(s.colours[0]).c_str(), Colour(s.colours[1]).c_str(), s.depth,
                      s.flag, Key(s.material).c_str());
    case RenderEvent::Quad2D: {
        // Alpha is left out of the four corner colours because it is printed once, from the first
        // corner's w.
        std::string rgb;
        for (const Float4& c : s.colours)
            rgb += Format("%s(%g,%g,%g)", rgb.empty() ? "" : " ", c.x, c.y, c.z);
        return Format("quad2d v%d %s uv=%s rgb=%s alpha=%g depth=%g flag=%d bitmap=%s material=%s", viewport,
                      Points(s.points, 4).c_str(), Points(s.uv, 4).c_str(), rgb.c_str(), s.colours[0].w, s.depth,
                      s.flag, Key(s.bitmap).c_str(), Key(s.material).c_str());
    }
    case RenderEvent::Triangle2D:
        return Format("triangle2d v%d %s colour=%s depth=%g material=%s", viewport, Points(s.points, 3).c_str(),
                      Colour(s.colours[0]).c_str(), s.depth, Key(s.material).c_str());
    case RenderEvent::Line2D:
        return Format("line2d v%d %s-%s colour=%s width=%g", viewport, Point(s.points[0]).c_str(),
                      Point(s.points[1]).c_str(), Colour(s.colours[0]).c_str(), s.width);
    case RenderEvent::Primitive2D:
        // The generic fields take on this event's meaning here: flag is the blend mode and depth
        // belongs to the first vertex, hence its place right after the point.
        return Format("primitive2d v%d count=%d blend=%d type=%d layer=%d material=%s first=%s,%g colour=0x%08x "
                      "uv=%s",
                      viewport, s.count, s.flag, s.type, s.layer, Key(s.material).c_str(), Point(s.points[0]).c_str(),
                      s.depth, s.packedColour, Point(s.uv[0]).c_str());
    case RenderEvent::ColoredStrip2D:
        return Format("strip2d v%d count=%d first=%s colour=%s depth=%g", viewport, s.count,
                      Point(s.points[0]).c_str(), Colour(s.colours[0]).c_str(), s.depth);
    default: return "?";
    }
}

} // namespace

// A frame opened here keeps number 0 and leaves nextNumber alone, so the first BeginFrame still
// gives frame 1. The same happens for calls recorded between Clear and the next BeginFrame.
RenderLog::Frame& RenderLog::CurrentFrame()
{
    if (frames.empty())
        frames.emplace_back();
    return frames.back();
}

void RenderLog::BeginFrame()
{
    Frame next;
    // At the limit the oldest frame is moved out and becomes the new one: clearing its vectors
    // keeps their capacity, so a steady run of frames seldom allocates entry storage. With 16 kept
    // frames, the 17th reuses the storage of the first.
    if (frames.size() >= keptFrames && !frames.empty()) {
        next = std::move(frames.front());
        frames.pop_front();
        next.entries.clear();
        next.notes.clear();
        next.shapes.clear();
    }
    // Set after the recycling, since a reused frame still carries its old number.
    next.number = nextNumber++;
    frames.push_back(std::move(next));
}

void RenderLog::Add(const RenderLogEntry& entry)
{
    CurrentFrame().entries.push_back(entry);
}

void RenderLog::Note(std::string_view text)
{
    Frame& frame = CurrentFrame();
    RenderLogEntry entry;
    entry.event = RenderEvent::Note;
    // The index is taken before the push, while the size is still the position the new note will
    // get: with two notes stored, the third gets index 2.
    entry.ints[0] = static_cast<int32_t>(frame.notes.size());
    frame.notes.emplace_back(text);
    frame.entries.push_back(entry);
}

void RenderLog::AddShape(int8_t viewport, const RenderLogShape2D& shape)
{
    Frame& frame = CurrentFrame();
    RenderLogEntry entry;
    entry.event = shape.event;
    entry.viewport = viewport;
    // As with notes, the size before the push is the new shape's index, and FormatEntry uses it to
    // find the shape again.
    entry.ints[0] = static_cast<int32_t>(frame.shapes.size());
    frame.shapes.push_back(shape);
    frame.entries.push_back(entry);
}

// A count of 0 is raised to 1, because the frame being recorded must stay. Lowering the limit
// drops the oldest frames at once; raising it takes effect as new frames arrive.
void RenderLog::SetKeptFrames(uint32_t count)
{
    keptFrames = count == 0 ? 1 : count;
    while (frames.size() > keptFrames)
        frames.pop_front();
}

// Numbering and the kept-frame limit carry on: if frame 7 was the last one, the next BeginFrame
// opens frame 8.
void RenderLog::Clear()
{
    frames.clear();
}

// The index counts from the oldest kept frame and must be below GetFrameCount(); it is not the
// frame's printed number, which differs once frames have been dropped.
std::vector<std::string> RenderLog::FrameLines(uint32_t index) const
{
    std::vector<std::string> lines;
    const Frame& frame = frames[index];
    lines.reserve(frame.entries.size());
    for (const RenderLogEntry& entry : frame.entries)
        lines.push_back(FormatEntry(frame, entry));
    return lines;
}

std::vector<std::string> RenderLog::LastFrameLines() const
{
    // Without the empty test, the unsigned count minus one would wrap round to a huge index.
    return frames.empty() ? std::vector<std::string>{} : FrameLines(GetFrameCount() - 1);
}

std::string RenderLog::Text() const
{
    std::string text;
    for (uint32_t i = 0; i < frames.size(); ++i) {
        text += Format("frame %" PRIu32 "\n", frames[i].number);
        for (const std::string& line : FrameLines(i)) {
            text += "  ";
            text += line;
            text += '\n';
        }
    }
    return text;
}

// The frame must be the one that holds the entry, since note and shape indices only make sense
// within it.
std::string RenderLog::FormatEntry(const Frame& frame, const RenderLogEntry& e)
{
    const int32_t* n = e.ints;
    const float* f = e.floats;
    switch (e.event) {
    case RenderEvent::Init: return Format("Init %dx%d", n[0], n[1]);
    case RenderEvent::BeginRender: return "BeginRender";
    case RenderEvent::Draw: return Format("Draw dt=%.4f", f[0]);
    case RenderEvent::Viewport: return Format("viewport %d (%d,%d,%d,%d)", e.viewport, n[0], n[1], n[2], n[3]);
    // packetType indexes the name table directly, so whoever records the entry has to store a
    // valid type.
    case RenderEvent::Packet: return Format("packet %s", kPacketTypeNames[e.packetType]);
    case RenderEvent::Invalidate:
        return Format("invalidate %s forgot %s", kPacketTypeNames[e.packetType], PacketNames(e.mask).c_str());
    case RenderEvent::Record:
        // ints[5] tells whether the record has a primitive; without one the vertex and primitive
        // counts in floats[0] and floats[1] are left out.
        if (n[5] == 0)
            return Format("record v%d #%d kind=%d pass=%d option=%d state=0x%x primitive=none", e.viewport, n[0], n[1],
                          n[2], n[3], static_cast<unsigned>(n[4]));
        return Format("record v%d #%d kind=%d pass=%d option=%d state=0x%x primitive=set vertices=%g primitives=%g",
                      e.viewport, n[0], n[1], n[2], n[3], static_cast<unsigned>(n[4]), f[0], f[1]);
    case RenderEvent::GBufferPass: return Format("gbuffer v%d copied %d of %d records", e.viewport, n[0], n[1]);
    case RenderEvent::Clear:
        return Format("clear flags=0x%x rect=(%d,%d,%d,%d) colour=(%g,%g,%g,%g) z=%g stencil=%d",
                      static_cast<unsigned>(n[0]), n[1], n[2], n[3], n[4], f[0], f[1], f[2], f[3], f[4], n[5]);
    case RenderEvent::Target: return Format("target %d", n[0]);
    case RenderEvent::EndRender: return Format("EndRender dt=%.4f", f[0]);
    case RenderEvent::Execute: return Format("execute v%d list %d: %d records", e.viewport, n[0], n[1]);
    case RenderEvent::DrawRecord:
        return Format("draw v%d #%d kind=%d pass=%d applies %s", e.viewport, n[0], n[1], n[2], PacketNames(e.mask).c_str());
    case RenderEvent::Present: return "present";
    case RenderEvent::WaitForRetrace: return Format("WaitForRetrace dt=%.4f", f[0]);
    case RenderEvent::Flush: return "FlushFrame";
    case RenderEvent::Close: return "Close";
    case RenderEvent::BufferCreated:
        return Format("%s buffer %d created, %d bytes", BufferKind(n[0]), n[1], n[2]);
    case RenderEvent::BufferReleased: return Format("%s buffer %d released", BufferKind(n[0]), n[1]);
    case RenderEvent::OpenLocks: return Format(">? %d buffer locks still open", n[0]);
    // Returned as stored, without passing through Format, so a note may be longer than the line
    // buffer and may contain percent signs.
    case RenderEvent::Note: return frame.notes[static_cast<uint32_t>(n[0])];
    case RenderEvent::TargetSwitch:
        return Format("switch v%d colour=%d depth=%d face=%d", e.viewport, n[0], n[1], n[2]);
    case RenderEvent::Line: return Format("line v%d (%g,%g,%g) flag=%d", e.viewport, f[0], f[1], f[2], n[0]);
    case RenderEvent::Triangle: return Format("triangle v%d (%g,%g,%g)", e.viewport, f[0], f[1], f[2]);
    case RenderEvent::ParticleBatch:
        return Format("particles v%d begin bank=%d buffer=%d start=%d vertices=%d%s", e.viewport, n[0], n[1], n[2], n[3],
                      n[4] == 200 ? " quads" : n[4] == 5 ? " strip" : " list");
    case RenderEvent::ParticleClose: return Format("particles v%d close written=%d", e.viewport, n[0]);
    case RenderEvent::Rect2D:
    case RenderEvent::Quad2D:
    case RenderEvent::Triangle2D:
    case RenderEvent::Line2D:
    case RenderEvent::Primitive2D:
    case RenderEvent::ColoredStrip2D: return FormatShape(e.viewport, frame.shapes[static_cast<uint32_t>(n[0])]);
    }
    // Reached only by a value outside the enumeration. The switch has no default, which lets the
    // compiler warn when a new event lacks a case.
    return "?";
}
