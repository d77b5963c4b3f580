/*
 * Turns the device's recorded state into OpenGL draws, clears, copies between surfaces and
 * occlusion queries. A draw works out which vertices it will read and passes that range to
 * PrepareDraw, which checks the call, binds targets, program and attributes and brings the
 * remaining state up to date before the draw is issued. The dirty flags carry work between calls:
 * BindTargets and BindAttributes skip their GL setup while their flag is clear, so code that
 * disturbs those bindings must set the flag again. Copies and fills use framebuffer objects of
 * their own, and clears and fills that force a write mask also spoil its entry in appliedStates.
 */
#include "platform/host/gfx/GlDevice.h"

#include "platform/host/gfx/GfxCallRules.h"
#include "platform/host/gfx/GfxFormatInfo.h"
#include "platform/host/gfx/GlFormat.h"

// Makes glcorearb.h declare the GL functions themselves and not just their pointer types, so it
// must come before the include.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <cstring>

namespace host {

namespace {

/// Attribute locations the device disables when a declaration does not feed them.
constexpr GLuint kAttributeSlots = 16;

// How glVertexAttribPointer reads one declaration element, plus the element's size for the bounds
// check in BindAttributes.
struct AttributeFormat {
    // One to four, or GL_BGRA, which GL accepts in place of a count.
    GLint components;
    GLenum type;
    // When true, integers are scaled to 0..1 or -1..1; when false, a byte of 200 reaches the
    // program as 200.0.
    GLboolean normalized;
    uint32_t bytes;
};

AttributeFormat FormatOf(GfxDeclType type)
{
    switch (type) {
    case GfxDeclType::Float1:
        return {1, GL_FLOAT, GL_FALSE, 4};
    case GfxDeclType::Float2:
        return {2, GL_FLOAT, GL_FALSE, 8};
    case GfxDeclType::Float3:
        return {3, GL_FLOAT, GL_FALSE, 12};
    case GfxDeclType::Float4:
        return {4, GL_FLOAT, GL_FALSE, 16};
    case GfxDeclType::Color:
        // Bytes lie in memory as B, G, R, A; GL_BGRA makes the program read them as r, g, b, a. GL
        // accepts this order for normalized data only, so GL_TRUE is required here.
        return {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4};
    case GfxDeclType::UByte4:
        return {4, GL_UNSIGNED_BYTE, GL_FALSE, 4};
    case GfxDeclType::UByte4N:
        return {4, GL_UNSIGNED_BYTE, GL_TRUE, 4};
    case GfxDeclType::Short2:
        return {2, GL_SHORT, GL_FALSE, 4};
    case GfxDeclType::Short4:
        return {4, GL_SHORT, GL_FALSE, 8};
    case GfxDeclType::Short2N:
        return {2, GL_SHORT, GL_TRUE, 4};
    case GfxDeclType::Short4N:
        return {4, GL_SHORT, GL_TRUE, 8};
    case GfxDeclType::Float16x2:
        return {2, GL_HALF_FLOAT, GL_FALSE, 4};
    case GfxDeclType::Float16x4:
        return {4, GL_HALF_FLOAT, GL_FALSE, 8};
    }
    // A value outside the enum is read as Float4, the widest entry, so the bounds check asks for
    // the most bytes.
    return {4, GL_FLOAT, GL_FALSE, 16};
}

GLenum ModeOf(GfxPrimitive type)
{
    switch (type) {
    case GfxPrimitive::LineList:
        return GL_LINES;
    case GfxPrimitive::TriangleList:
        return GL_TRIANGLES;
    case GfxPrimitive::TriangleStrip:
        return GL_TRIANGLE_STRIP;
    case GfxPrimitive::TriangleFan:
        return GL_TRIANGLE_FAN;
    }
    return GL_TRIANGLES;
}

bool IsColorTarget(const GfxSurface& s)
{
    return (s.Desc().usage & kGfxUsageRenderTarget) != 0;
}

/// The rectangle, or the whole surface; false when it is empty or leaves the surface.
bool ResolveRect(const GfxSurface& s, const GfxRect* rect, GfxRect& out)
{
    out = rect != nullptr ? *rect
                          : GfxRect{0, 0, static_cast<int32_t>(s.Desc().width), static_cast<int32_t>(s.Desc().height)};
    // Right and bottom are exclusive: on a 64 by 64 surface {0, 0, 64, 64} passes and {0, 0, 65,
    // 64} does not. Refusing left >= right also keeps reversed rectangles from glBlitFramebuffer,
    // which would mirror the image.
    return out.left >= 0 && out.top >= 0 && out.left < out.right && out.top < out.bottom &&
           out.right <= static_cast<int32_t>(s.Desc().width) && out.bottom <= static_cast<int32_t>(s.Desc().height);
}

} // namespace

// Chooses the attach call by how the surface is stored: depth surfaces are renderbuffers, colour
// surfaces without a parent are textures of their own, and the rest are a level or cube face of
// the parent's texture. The caller must already have bound a framebuffer to `target`; null
// detaches what was there.
uint32_t GlDevice::AttachSurface(uint32_t target, uint32_t attachment, GfxSurface* surface)
{
    if (surface == nullptr) {
        glFramebufferTexture2D(target, attachment, GL_TEXTURE_2D, 0, 0);
        return 0;
    }
    if (GfxFormatInfo::Of(surface->Desc().format).isDepth) {
        glFramebufferRenderbuffer(target, attachment, GL_RENDERBUFFER, surface->backendName);
        return 0;
    }
    const GfxTexture* parent = surface->Parent();
    if (parent == nullptr) {
        glFramebufferTexture2D(target, attachment, GL_TEXTURE_2D, surface->backendName, 0);
        return 0;
    }
    // GL numbers the six cube faces consecutively from positive X, so face 2 gives
    // GL_TEXTURE_CUBE_MAP_POSITIVE_Y.
    const GLenum face = parent->Type() == GfxTextureType::Cube
                            ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(surface->Face())
                            : GL_TEXTURE_2D;
    glFramebufferTexture2D(target, attachment, face, parent->backendName, static_cast<GLint>(surface->Level()));
    return 0;
}

// Rebuilds the draw framebuffer's attachments when a target has changed. The flag is cleared at
// the very end, so after a refusal or an incomplete framebuffer the next draw or clear tries
// again.
GfxResult GlDevice::BindTargets()
{
    if (!targetsDirty)
        return GfxResult::Ok;
    // A depth surface smaller than the colour target would silently clip every draw and clear to the
    // smaller size (GL renders the attachments' common area): the device refuses the draw instead,
    // as a depth surface must be at least as large as the target it is drawn with.
    if (depthSurface != nullptr && renderTargets[0] != nullptr &&
        (depthSurface->Desc().width < renderTargets[0]->Desc().width ||
         depthSurface->Desc().height < renderTargets[0]->Desc().height))
        return GfxResult::InvalidCall;
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer);
    GLenum buffers[kGfxMaxRenderTargets] = {};
    for (uint32_t i = 0; i < kGfxMaxRenderTargets; ++i) {
        AttachSurface(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, renderTargets[i]);
        // Unused slots get GL_NONE, so program outputs without a target are discarded.
        buffers[i] = renderTargets[i] != nullptr ? GL_COLOR_ATTACHMENT0 + i : GL_NONE;
    }
    // Empties the depth and the stencil point together. Otherwise, going from a depth-stencil
    // surface to a depth-only one would leave the old surface on the stencil point.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    if (depthSurface != nullptr) {
        const bool stencil = GlFormat::DepthFormat(depthSurface->Desc().format) == GL_DEPTH24_STENCIL8;
        AttachSurface(GL_FRAMEBUFFER, stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT, depthSurface);
    }
    glDrawBuffers(kGfxMaxRenderTargets, buffers);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return GfxResult::Fail;
    targetsDirty = false;
    return GfxResult::Ok;
}

// Clears the given rectangles, or the whole viewport when there are none. glClear ignores the
// viewport, so each rectangle is cut to it and applied as a scissor.
GfxResult GlDevice::Clear(std::span<const GfxRect> rects, uint32_t flags, GfxColor color, float z,
                          uint32_t stencil)
{
    const bool depthNeeded = (flags & (kGfxClearZBuffer | kGfxClearStencil)) != 0;
    if (flags == 0 || (flags & ~7u) != 0 || (depthNeeded && depthSurface == nullptr))
        return GfxResult::InvalidCall;
    if (const GfxResult bound = BindTargets(); bound != GfxResult::Ok)
        return bound;
    // Must run before the masks are forced below, as it could set them back to the caller's
    // values.
    ApplyRenderStates();
    ApplyHostState();
    // Clears write every channel and every stencil bit whatever the write masks say.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    // The masks in GL no longer match the cache, so the entries are spoiled to make the next
    // ApplyRenderStates set them again.
    appliedStates[static_cast<uint32_t>(GfxRenderState::ColorWriteEnable)] = ~0u;
    appliedStates[static_cast<uint32_t>(GfxRenderState::ZWriteEnable)] = ~0u;
    // ~0 could itself be a requested stencil mask and look unchanged; flipping a bit always gives
    // a different value, for example 0xFFFFFFFF becomes 0xFFFFFFFE.
    appliedStates[static_cast<uint32_t>(GfxRenderState::StencilWriteMask)] ^= 1;
    // The colour is packed as A, R, G, B from the high byte down: 0x80FF0000 is full red with
    // alpha 128/255, about 0.5.
    glClearColor(static_cast<float>(color >> 16 & 0xFF) / 255.0f, static_cast<float>(color >> 8 & 0xFF) / 255.0f,
                 static_cast<float>(color & 0xFF) / 255.0f, static_cast<float>(color >> 24) / 255.0f);
    glClearDepth(z);
    glClearStencil(static_cast<GLint>(stencil & 0xFF));
    const GLbitfield bits = ((flags & kGfxClearTarget) ? GL_COLOR_BUFFER_BIT : 0) |
                            ((flags & kGfxClearZBuffer) ? GL_DEPTH_BUFFER_BIT : 0) |
                            ((flags & kGfxClearStencil) ? GL_STENCIL_BUFFER_BIT : 0);
    const GfxRect whole{static_cast<int32_t>(viewport.x), static_cast<int32_t>(viewport.y),
                        static_cast<int32_t>(viewport.x + viewport.width),
                        static_cast<int32_t>(viewport.y + viewport.height)};
    const std::span<const GfxRect> list = rects.empty() ? std::span<const GfxRect>(&whole, 1) : rects;
    glEnable(GL_SCISSOR_TEST);
    for (const GfxRect& r : list) {
        // With a 640 by 480 viewport at the origin, {600, 400, 700, 500} becomes {600, 400, 640,
        // 480}, a scissor of 40 by 80. Rows are stored top first, so top serves as GL's y without
        // flipping.
        const int32_t left = std::max(r.left, whole.left);
        const int32_t top = std::max(r.top, whole.top);
        const int32_t right = std::min(r.right, whole.right);
        const int32_t bottom = std::min(r.bottom, whole.bottom);
        if (left >= right || top >= bottom)
            continue;
        glScissor(left, top, right - left, bottom - top);
        glClear(bits);
    }
    // The scissor test would also cut later blits in StretchRect.
    glDisable(GL_SCISSOR_TEST);
    return GfxResult::Ok;
}

// Common path of all draws. The vertices read are firstVertex up to but not including vertexEnd.
// Anything other than Ok means the caller must not draw.
GfxResult GlDevice::PrepareDraw(GfxPrimitive type, uint32_t primitiveCount, uint64_t firstVertex, uint64_t vertexEnd)
{
    if (decl == nullptr || vertexProgram == nullptr || pixelProgram == nullptr || primitiveCount == 0 ||
        GfxCallRules::VertexCount(type, primitiveCount) == 0)
        return GfxResult::InvalidCall;
    if (const GfxResult bound = BindTargets(); bound != GfxResult::Ok)
        return bound;
    Linked* linked = FindLinked();
    if (linked == nullptr)
        return GfxResult::Fail;
    if (currentProgram != linked->program) {
        glUseProgram(linked->program);
        currentProgram = linked->program;
        // Attribute locations belong to the linked program, so pointers set for the previous one
        // may feed the wrong inputs.
        attributesDirty = true;
    }
    const GfxResult r = BindAttributes(*linked, firstVertex, vertexEnd);
    if (r != GfxResult::Ok)
        return r;
    ApplyRenderStates();
    ApplyHostState();
    ApplyVertexConstants();
    UploadPixelConstants(*linked);
    ApplyTextures();
    return GfxResult::Ok;
}

// Matches the program's inputs to declaration elements by usage and index. The bounds are checked
// on every draw, because the vertex range changes even when the bindings do not; GL is touched
// only while attributesDirty is set. Needs a declaration, which PrepareDraw has checked.
GfxResult GlDevice::BindAttributes(const Linked& linked, uint64_t firstVertex, uint64_t vertexEnd)
{
    const std::vector<GfxVertexElement>& elements = decl->Elements();
    bool used[kAttributeSlots] = {};
    for (const Attribute& a : linked.attributes) {
        const GfxVertexElement* e = nullptr;
        for (const GfxVertexElement& candidate : elements) {
            if (candidate.usage == a.usage && candidate.usageIndex == a.usageIndex)
                e = &candidate;
        }
        // An input the declaration lacks is no error: its array stays disabled and the program
        // reads GL's constant attribute value.
        if (e == nullptr || a.location < 0)
            continue;
        const Stream& s = streams[e->stream];
        if (s.name == 0)
            return GfxResult::InvalidCall;
        const AttributeFormat f = FormatOf(e->type);
        // Every vertex the draw reads must lie inside the buffer.
        const uint64_t end = vertexEnd == 0 ? 0 : (vertexEnd - 1) * s.stride + s.offset + e->offset + f.bytes;
        // The last vertex needs just this element's bytes, not a full stride: 4 vertices of stride
        // 32 with a Float2 at offset 12 need 3 * 32 + 12 + 8 = 116 bytes.
        if (vertexEnd <= firstVertex || end > s.size)
            return GfxResult::InvalidCall;
        const auto location = static_cast<GLuint>(a.location);
        if (location < kAttributeSlots)
            used[location] = true;
        if (!attributesDirty)
            continue;
        // glVertexAttribPointer records the buffer bound at this moment, so the bind comes first;
        // its last argument is then a byte offset into that buffer.
        glBindBuffer(GL_ARRAY_BUFFER, s.name);
        glVertexAttribPointer(location, f.components, f.type, f.normalized, static_cast<GLsizei>(s.stride),
                              reinterpret_cast<const void*>(uintptr_t{s.offset} + e->offset));
        glEnableVertexAttribArray(location);
    }
    // Arrays left enabled from an earlier declaration would still be fetched from their old
    // buffers. An early return above skips this and leaves the flag set, so the next draw redoes
    // the whole setup.
    if (attributesDirty) {
        for (GLuint location = 0; location < kAttributeSlots; ++location) {
            if (!used[location])
                glDisableVertexAttribArray(location);
        }
        attributesDirty = false;
    }
    return GfxResult::Ok;
}

GfxResult GlDevice::DrawPrimitive(GfxPrimitive type, uint32_t startVertex, uint32_t primitiveCount)
{
    const uint64_t count = GfxCallRules::VertexCount(type, primitiveCount);
    const GfxResult r = PrepareDraw(type, primitiveCount, startVertex, startVertex + count);
    if (r != GfxResult::Ok)
        return r;
    glDrawArrays(ModeOf(type), static_cast<GLint>(startVertex), static_cast<GLsizei>(count));
    return GfxResult::Ok;
}

// Finds the highest index a draw uses by scanning the buffer's bytes on the CPU, at a cost that
// grows with the index count. Indices are 16 bits: starting at 6 with a count of 3 needs a buffer
// of at least 18 bytes.
GfxResult GlDevice::MaxIndex(uint32_t startIndex, uint32_t count, uint32_t& maxIndex) const
{
    if (indices == nullptr || uint64_t{startIndex} + count > indices->Size() / 2)
        return GfxResult::InvalidCall;
    const uint8_t* bytes = indices->Bytes().data() + size_t{startIndex} * 2;
    maxIndex = 0;
    for (uint32_t i = 0; i < count; ++i) {
        uint16_t index;
        std::memcpy(&index, bytes + size_t{i} * 2, 2);
        maxIndex = std::max<uint32_t>(maxIndex, index);
    }
    return GfxResult::Ok;
}

// The caller's minimum index and vertex count are ignored; the range checked comes from the
// indices themselves. With baseVertex 100 and a highest index of 3, it is vertices 100 up to but
// not including 104.
GfxResult GlDevice::DrawIndexedPrimitive(GfxPrimitive type, int32_t baseVertex, uint32_t, uint32_t,
                                         uint32_t startIndex, uint32_t primitiveCount)
{
    const uint64_t count = GfxCallRules::VertexCount(type, primitiveCount);
    uint32_t maxIndex = 0;
    if (count == 0 || count > 0xFFFFFFFFu || baseVertex < 0 ||
        MaxIndex(startIndex, static_cast<uint32_t>(count), maxIndex) != GfxResult::Ok)
        return GfxResult::InvalidCall;
    const uint64_t first = static_cast<uint64_t>(baseVertex);
    const GfxResult r = PrepareDraw(type, primitiveCount, first, first + maxIndex + 1);
    if (r != GfxResult::Ok)
        return r;
    // Bound for each draw, since this binding is part of the vertex array object and is not
    // tracked here.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices->backendName);
    glDrawElementsBaseVertex(ModeOf(type), static_cast<GLsizei>(count), GL_UNSIGNED_SHORT,
                             reinterpret_cast<const void*>(uintptr_t{startIndex} * 2), baseVertex);
    return GfxResult::Ok;
}

GfxResult GlDevice::DrawPrimitiveUp(GfxPrimitive type, uint32_t primitiveCount, const void* vertices,
                                    uint32_t stride)
{
    const uint64_t count = GfxCallRules::VertexCount(type, primitiveCount);
    // The size limit keeps both the byte count and, as stride is at least 1, the vertex count
    // within GL's signed 32-bit sizes.
    if (vertices == nullptr || stride == 0 || count == 0 || count * stride > 0x7FFFFFFF)
        return GfxResult::InvalidCall;
    const auto bytes = static_cast<uint32_t>(count * stride);
    // The caller's vertices become stream 0 for this draw only, through a buffer the device reuses.
    glBindBuffer(GL_ARRAY_BUFFER, userVertexBuffer);
    // Gives the buffer new storage, so earlier draws still waiting on the old vertices are
    // unaffected.
    glBufferData(GL_ARRAY_BUFFER, bytes, vertices, GL_STREAM_DRAW);
    streams[0] = Stream{nullptr, userVertexBuffer, bytes, 0, stride};
    attributesDirty = true;
    const GfxResult r = PrepareDraw(type, primitiveCount, 0, count);
    if (r == GfxResult::Ok)
        glDrawArrays(ModeOf(type), 0, static_cast<GLsizei>(count));
    // Stream 0 ends up empty, whether or not the draw succeeded. A caller's earlier stream 0 is
    // not restored: it must be set again before a DrawPrimitive that reads it.
    streams[0] = Stream{};
    attributesDirty = true;
    return r;
}

// Copies, and scales when the sizes differ, between two colour targets. Both are attached to
// framebuffers other than the draw framebuffer, whose attachments stay as they were.
GfxResult GlDevice::StretchRect(GfxSurface& source, const GfxRect* sourceRect, GfxSurface& target,
                                const GfxRect* targetRect, GfxTextureFilter filter)
{
    GfxRect from;
    GfxRect to;
    if (&source == &target || !IsColorTarget(source) || !IsColorTarget(target) ||
        !ResolveRect(source, sourceRect, from) || !ResolveRect(target, targetRect, to))
        return GfxResult::InvalidCall;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer);
    AttachSurface(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, &source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copyFramebuffer);
    AttachSurface(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, &target);
    // The draw binding now points at copyFramebuffer. Setting the flag before the checks below
    // covers the failing returns too.
    targetsDirty = true;
    if (glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE ||
        glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return GfxResult::Fail;
    ClearErrors();
    glBlitFramebuffer(from.left, from.top, from.right, from.bottom, to.left, to.top, to.right, to.bottom,
                      GL_COLOR_BUFFER_BIT, filter == GfxTextureFilter::Point ? GL_NEAREST : GL_LINEAR);
    return glGetError() == GL_NO_ERROR ? GfxResult::Ok : GfxResult::Fail;
}

// Reads a whole target into the other surface's memory without scaling or format conversion, hence
// the equal sizes and formats. Rows are already top first, so none are flipped. The call waits for
// pending rendering to the target.
GfxResult GlDevice::GetRenderTargetData(GfxSurface& renderTarget, GfxSurface& target)
{
    const GfxSurfaceDesc& a = renderTarget.Desc();
    const GfxSurfaceDesc& b = target.Desc();
    GlFormat format;
    if (!IsColorTarget(renderTarget) || !target.IsLockable() || target.IsLocked() || a.width != b.width ||
        a.height != b.height || a.format != b.format || !GlFormat::Of(a.format, hasS3tc, format))
        return GfxResult::InvalidCall;
    // Changes the read binding alone, which draws do not use, so targetsDirty can stay as it is.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer);
    AttachSurface(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, &renderTarget);
    if (glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return GfxResult::Fail;
    ClearErrors();
    glReadPixels(0, 0, static_cast<GLsizei>(a.width), static_cast<GLsizei>(a.height), format.clientFormat,
                 format.clientType, target.Storage().data());
    return glGetError() == GL_NO_ERROR ? GfxResult::Ok : GfxResult::Fail;
}

// Fills by a scissored clear through copyFramebuffer, leaving the current targets' contents alone
// unless the surface is one of them.
GfxResult GlDevice::ColorFill(GfxSurface& surface, const GfxRect* rect, GfxColor color)
{
    GfxRect r;
    if (!IsColorTarget(surface) || !ResolveRect(surface, rect, r))
        return GfxResult::InvalidCall;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copyFramebuffer);
    AttachSurface(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, &surface);
    targetsDirty = true;
    if (glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return GfxResult::Fail;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The forced mask bypassed the cache, as in Clear.
    appliedStates[static_cast<uint32_t>(GfxRenderState::ColorWriteEnable)] = ~0u;
    glClearColor(static_cast<float>(color >> 16 & 0xFF) / 255.0f, static_cast<float>(color >> 8 & 0xFF) / 255.0f,
                 static_cast<float>(color & 0xFF) / 255.0f, static_cast<float>(color >> 24) / 255.0f);
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.left, r.top, r.right - r.left, r.bottom - r.top);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    return GfxResult::Ok;
}

// GL allows one running GL_SAMPLES_PASSED query at a time; activeQuery enforces this, so a second
// Begin is refused until the first query ends.
GfxResult GlDevice::IssueQuery(GfxQuery& query, GfxQueryIssue issue)
{
    if (issue == GfxQueryIssue::Begin) {
        if (activeQuery != nullptr)
            return GfxResult::InvalidCall;
        glBeginQuery(GL_SAMPLES_PASSED, query.backendName);
        query.begun = true;
        // An earlier result cannot be fetched while the query is counting again.
        query.issued = false;
        activeQuery = &query;
        return GfxResult::Ok;
    }
    if (!query.begun)
        return GfxResult::InvalidCall;
    glEndQuery(GL_SAMPLES_PASSED);
    query.begun = false;
    query.issued = true;
    activeQuery = nullptr;
    return GfxResult::Ok;
}

// Gives the count of an ended query; samples is written only when the result is Ok. The query
// stays issued, so the count can be read again until its next Begin.
GfxResult GlDevice::GetQueryData(GfxQuery& query, uint32_t& samples, bool flush)
{
    if (!query.issued)
        return GfxResult::InvalidCall;
    GLuint available = 0;
    glGetQueryObjectuiv(query.backendName, GL_QUERY_RESULT_AVAILABLE, &available);
    // A flushing caller is going to wait for the count anyway: reading the result waits for it.
    if (available == 0 && !flush)
        return GfxResult::Pending;
    GLuint result = 0;
    glGetQueryObjectuiv(query.backendName, GL_QUERY_RESULT, &result);
    samples = result;
    return GfxResult::Ok;
}

} // namespace host
