#pragma once

#include "engine/maths/Vec2f.h"
#include "engine/render/Float4.h"
#include "engine/render/PacketType.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

/// What the null back end was asked to do.
enum class RenderEvent : uint8_t {
    Init,
    BeginRender,
    Draw,
    Viewport,
    Packet,
    Invalidate,
    Record,
    GBufferPass,
    Clear,
    Target,
    EndRender,
    Execute,
    DrawRecord,
    Present,
    WaitForRetrace,
    Flush,
    Close,
    BufferCreated,
    BufferReleased,
    OpenLocks,
    Note,
    Rect2D,
    Quad2D,
    Triangle2D,
    Line2D,
    TargetSwitch,
    Line,
    Triangle,
    ParticleBatch,
    ParticleClose,
    Primitive2D,
    ColoredStrip2D,
};

/// One recorded call: which values mean what depends on the event (see RenderLog::FormatEntry).
struct RenderLogEntry {
    RenderEvent event = RenderEvent::Note;
    int8_t viewport = -1;
    uint8_t packetType = 0;
    int32_t ints[6] = {};
    float floats[5] = {};
    uint64_t mask = 0;                  ///< packet types, bit t for type t
};

/// A 2D shape as it was asked for, in screen pixels. A rectangle keeps its two corners, texture
/// corners and its top and bottom colours in entries 0 and 1; a quad keeps four corners with their
/// texture coordinates and colours (RGB, and the quad's alpha in every w); a triangle three points
/// and a line two, with one colour. A 2-D primitive keeps its vertex count, blend flag (flag),
/// type, layer and first vertex (point 0, depth, uv 0 and its packed colour); a coloured strip its
/// point count, first point, colour and depth.
struct RenderLogShape2D {
    RenderEvent event = RenderEvent::Rect2D;
    Vec2f points[4];
    Vec2f uv[4];
    Float4 colours[4];
    float depth = 0.0f;
    float width = 0.0f;                 ///< a line's width
    int32_t flag = 0;
    uint32_t bitmap = 0;                ///< name key of the quad's bitmap, 0 for none
    uint32_t material = 0;              ///< name key of the current material, 0 for none
    int32_t count = 0;
    int32_t type = 0;
    uint16_t layer = 0;
    uint32_t packedColour = 0;
};

/// The null back end's readable log, one section per frame: "frame N" and then one indented line
/// per call, in the order the calls came. Calls before the first frame go to frame 0. Entries are
/// stored as records and formatted only when text is asked for, so that recording costs no
/// formatting. Keeps the last keptFrames frames, reusing the storage of the dropped ones.
class RenderLog {
public:
    struct Frame {
        uint32_t number = 0;
        std::vector<RenderLogEntry> entries;
        std::vector<std::string> notes;
        std::vector<RenderLogShape2D> shapes;
    };

    /// Opens the next frame's section.
    void BeginFrame();
    void Add(const RenderLogEntry& entry);
    /// A free text line in the current frame.
    void Note(std::string_view text);
    /// A 2D shape drawn in the viewport; the shape's event tells which.
    void AddShape(int8_t viewport, const RenderLogShape2D& shape);
    void SetKeptFrames(uint32_t count);
    void Clear();

    uint32_t GetFrameCount() const { return static_cast<uint32_t>(frames.size()); }
    const Frame& GetFrame(uint32_t index) const { return frames[index]; }
    const Frame* LastFrame() const { return frames.empty() ? nullptr : &frames.back(); }
    /// The lines of a frame without their indentation, for tests and tools.
    std::vector<std::string> FrameLines(uint32_t index) const;
    std::vector<std::string> LastFrameLines() const;
    /// Every kept frame as text.
    std::string Text() const;

    static std::string FormatEntry(const Frame& frame, const RenderLogEntry& entry);

private:
    Frame& CurrentFrame();

    std::deque<Frame> frames;
    uint32_t keptFrames = 16;
    uint32_t nextNumber = 1;
};
