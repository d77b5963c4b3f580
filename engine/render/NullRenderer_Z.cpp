/*
 * Runs the renderer's frame without a device, writing what would have been drawn to a log. State
 * calls put packets into drawState, BeginDrawRecord copies that state into the current viewport's
 * list, and EndRender walks the lists, logging which packet slots change from one record to the
 * next. BeginRender must come first in a frame, as it restarts the packets and empties the lists.
 * Render targets are made through sceneObjects on first request and kept until ReleaseTargets,
 * while buffers report their locks to lockStats, which is checked at the end of the frame.
 */
#include "engine/render/NullRenderer_Z.h"

#include "engine/kernel/Globals.h"
#include "engine/maths/Mat4x4.h"
#include "engine/render/NullIndexBuffer.h"
#include "engine/render/NullVertexBuffer.h"
#include "engine/render/PrimitiveRecord.h"
#include "engine/render/SceneObjectLink.h"

#include <algorithm>
#include <string>

namespace {

// Vertex declarations whose records the G-buffer pass draws again.
bool WritesGBuffer(const DrawRecord& record)
{
    // Both needed bits must be set and the excluded one clear: a mask of 0x6 passes, while 0x2 and
    // 0x1006 do not.
    constexpr uint16_t kNeeded = 0x2 | 0x4;
    constexpr uint16_t kExcluded = 0x1000;
    if (record.passValue < 40 || record.passValue > 59)
        return false;
    if ((record.renderStateMask & kNeeded) != kNeeded || (record.renderStateMask & kExcluded) != 0)
        return false;
    // Without a primitive there is no declaration to judge by.
    if (!record.primitive)
        return false;
    const uint16_t code = record.primitive->declaration;
    return code == 0 || code == 2 || (code >= 4 && code <= 8) || code == 30 || (code >= 32 && code <= 40);
}

// Bit t stands for slot t, so differences in slots 0 and 3 give 0x9. The 1 is widened before the
// shift because shifting a 32-bit value by 32 or more is undefined; the mask has room for 64
// packet types.
uint64_t ChangedSlots(const PacketStateBlock& applied, const PacketStateBlock& wanted)
{
    uint64_t mask = 0;
    for (int t = 0; t < kPacketTypeCount; ++t)
        if (applied.slots[t] != wanted.slots[t])
            mask |= uint64_t{1} << t;
    return mask;
}

// A viewport of -1 marks an event that belongs to no viewport, such as Init or Present.
RenderLogEntry Entry(RenderEvent event, int8_t viewport = -1)
{
    RenderLogEntry entry;
    entry.event = event;
    entry.viewport = viewport;
    return entry;
}

} // namespace

NullRenderer_Z::NullRenderer_Z() = default;

NullRenderer_Z::~NullRenderer_Z()
{
    // The buffers count their locks in lockStats, which goes before the base deletes them.
    particleRing.Unlock();
    // The ring is unlocked before this call because its buffers must still exist for that.
    DeleteListedBuffers();
    ReleaseTargets();
}

// Targets go back through sceneObjects, the same object that made them, and a slot never filled is
// skipped. The slots are listed by address so that they can be cleared too, after which a new
// request makes the target again. A new target member has to join this list or it is not released.
void NullRenderer_Z::ReleaseTargets()
{
    Bitmap_Z** slots[] = {&shadowAtlas, &shadowDepths[0], &shadowDepths[1], &shadowDepths[2], &shadowDepths[3],
                          &cubeFaces[0], &cubeFaces[1], &cubeFaces[2], &cubeFaces[3], &cubeFaces[4],
                          &cubeFaces[5], &cubeDepth, &environmentCube, &lightBuffer};
    for (Bitmap_Z** slot : slots) {
        if (*slot && sceneObjects)
            sceneObjects->ReleaseTargetBitmap(*slot);
        *slot = nullptr;
    }
}

// An installed renderer is never replaced. During Init the global is still null, so code running
// there cannot reach this renderer through gData.
bool NullRenderer_Z::Install(int32_t width, int32_t height)
{
    if (gData.renderer)
        return false;
    auto* renderer = new NullRenderer_Z();
    renderer->Init(width, height);
    gData.renderer = renderer;
    return true;
}

bool NullRenderer_Z::Init(int32_t width, int32_t height)
{
    // Logged before the base class starts up, so this entry precedes anything logged from there.
    RenderLogEntry entry = Entry(RenderEvent::Init);
    entry.ints[0] = width;
    entry.ints[1] = height;
    log.Add(entry);
    return Renderer_Z::Init(width, height);
}

void NullRenderer_Z::Close()
{
    // The flush drops records not yet executed and comes first, so the log shows Flush before
    // Close.
    FlushFrame();
    LogSimple(RenderEvent::Close);
}

void NullRenderer_Z::LogSimple(RenderEvent event, float value)
{
    RenderLogEntry entry = Entry(event);
    entry.floats[0] = value;
    log.Add(entry);
}

// The frame opening: fresh packets, fresh draw state, the frame's default packets current and
// nothing applied yet. Their registers are the back end's to fill; nothing here reads them.
void NullRenderer_Z::OpenFrame()
{
    // Records and both states refer to packets, so they are reset together with them; keeping any
    // of them would carry the last frame's packets into the new one.
    packets.Reset();
    ResetDrawState(drawState);
    ResetDrawState(appliedState);
    // With nothing applied, the first record executed reports the slots it fills as changed.
    appliedState.packets = PacketStateBlock{};
    for (PacketType type : {PacketType::Default, PacketType::Fog, PacketType::Light, PacketType::Material})
        drawState.packets.Set(type, packets.Alloc(type));
    // Clearing a vector keeps its capacity, so later frames can append without allocating until
    // they outgrow it.
    for (auto& lists : drawLists)
        lists[frameListIndex].clear();
}

void NullRenderer_Z::BeginRender()
{
    ++frameCount;
    // The log's frame opens before the first entry, so that BeginRender is counted in the new
    // frame.
    log.BeginFrame();
    LogSimple(RenderEvent::BeginRender);
    OpenFrame();
    particleRing.OpenFrame();
}

void NullRenderer_Z::Draw(float dt)
{
    LogSimple(RenderEvent::Draw, dt);
    Renderer_Z::Draw(dt);
}

void NullRenderer_Z::DrawViewport(int32_t index, float dt)
{
    const Viewport_Z& viewport = viewports[index];
    RenderLogEntry entry = Entry(RenderEvent::Viewport, static_cast<int8_t>(index));
    entry.ints[0] = viewport.x;
    entry.ints[1] = viewport.y;
    entry.ints[2] = viewport.width;
    entry.ints[3] = viewport.height;
    // Comes before the base class draws, so the records of this viewport follow its rectangle in
    // the log.
    log.Add(entry);
    Renderer_Z::DrawViewport(index, dt);
}

void NullRenderer_Z::EndRender(float dt)
{
    // The base class finishes first, so that any records it still appends are in the lists when
    // they execute.
    Renderer_Z::EndRender(dt);
    LogSimple(RenderEvent::EndRender, dt);
    ExecuteLists();
    LogSimple(RenderEvent::Present);
    if (!lockStats.IsBalanced()) {
        RenderLogEntry entry = Entry(RenderEvent::OpenLocks);
        // Both kinds of imbalance are added up: two buffers left locked and one stray unlock log
        // 3.
        entry.ints[0] = lockStats.openLocks + lockStats.strayUnlocks;
        log.Add(entry);
    }
}

// Records appended while a list executes go to the other list, as on a device back end.
void NullRenderer_Z::ExecuteLists()
{
    // With list 0 executing, AppendRecord writes to list 1, so the vector being walked cannot be
    // reallocated under ExecuteList's reference. The index is put back afterwards, and the next
    // OpenFrame then empties the lists that were executed.
    const uint8_t executed = frameListIndex;
    frameListIndex = static_cast<uint8_t>(1 - executed);
    for (int32_t viewport = 0; viewport < kViewportCount; ++viewport)
        ExecuteList(viewport, executed);
    frameListIndex = executed;
}

void NullRenderer_Z::ExecuteList(int32_t viewport, int32_t listIndex)
{
    const std::vector<DrawRecord>& list = drawLists[viewport][listIndex];
    if (list.empty())
        return;
    RenderLogEntry header = Entry(RenderEvent::Execute, static_cast<int8_t>(viewport));
    header.ints[0] = listIndex;
    header.ints[1] = static_cast<int32_t>(list.size());
    log.Add(header);
    for (size_t i = 0; i < list.size(); ++i) {
        const DrawRecord& record = list[i];
        RenderLogEntry entry = Entry(RenderEvent::DrawRecord, static_cast<int8_t>(viewport));
        entry.ints[0] = static_cast<int32_t>(i);
        entry.ints[1] = record.drawKind;
        entry.ints[2] = record.passValue;
        // Each record is compared with the one executed before it, so two in a row with the same
        // packets give a mask of 0. The applied packets are not reset between viewports: the first
        // record of one is compared with the last of the viewport executed before it.
        entry.mask = ChangedSlots(appliedState.packets, record.packets);
        appliedState.packets = record.packets;
        log.Add(entry);
    }
}

void NullRenderer_Z::WaitForRetrace(float dt)
{
    LogSimple(RenderEvent::WaitForRetrace, dt);
}

// Discards the recorded draws without executing them, as OpenFrame empties the lists. Unlike
// BeginRender it neither advances frameCount nor opens a new frame in the log.
void NullRenderer_Z::FlushFrame()
{
    LogSimple(RenderEvent::Flush);
    OpenFrame();
}

bool NullRenderer_Z::MinimizePoolBuffer()
{
    packets.Trim();
    return Renderer_Z::MinimizePoolBuffer();
}

int32_t NullRenderer_Z::AppendRecord(const DrawRecord& record)
{
    std::vector<DrawRecord>& list = CurrentList();
    // Grows by a fixed step in place of the vector's own growth, and only when full.
    if (list.size() == list.capacity())
        list.reserve(list.capacity() + kListGrowth);
    list.push_back(record);
    // Records are named by index because growth can move them, which would break a pointer.
    return static_cast<int32_t>(list.size() - 1);
}

// Appends a snapshot of drawState, so later state calls affect later records and leave this one as
// it is. The links are set to -1 first, which makes a record start unchained.
int32_t NullRenderer_Z::BeginDrawRecord(PrimitiveRecord* primitive, uint8_t option)
{
    drawState.primitive = primitive;
    drawState.drawOption = option;
    drawState.previousRecord = -1;
    drawState.nextRecord = -1;
    const int32_t index = AppendRecord(drawState);
    RenderLogEntry entry = Entry(RenderEvent::Record, currentViewport);
    entry.ints[0] = index;
    entry.ints[1] = drawState.drawKind;
    entry.ints[2] = drawState.passValue;
    entry.ints[3] = option;
    entry.ints[4] = drawState.renderStateMask;
    entry.ints[5] = primitive ? 1 : 0;
    if (primitive) {
        // The counts travel as floats, which hold whole numbers exactly up to 16,777,216.
        entry.floats[0] = static_cast<float>(primitive->vertexCount);
        entry.floats[1] = static_cast<float>(primitive->primitiveCount);
    }
    log.Add(entry);
    return index;
}

// Links the new record to an earlier one in the same list: with previous 4 and new index 5, record
// 4 gets next 5 and record 5 gets previous 4. The links are written to the stored records, not to
// drawState. A previous of -1, or one not below the new index, leaves the record unchained.
int32_t NullRenderer_Z::BeginChainedDrawRecord(int32_t previous, PrimitiveRecord* primitive, uint8_t option)
{
    const int32_t index = BeginDrawRecord(primitive, option);
    std::vector<DrawRecord>& list = CurrentList();
    if (previous >= 0 && previous < index) {
        list[static_cast<size_t>(previous)].nextRecord = index;
        list[static_cast<size_t>(index)].previousRecord = previous;
    }
    return index;
}

void NullRenderer_Z::BeginGBufferPass()
{
    // The target and clear packets set below are for this pass only; restoring the state at the
    // end keeps them out of later records.
    const DrawState saved = drawState;
    // Counted before anything is appended, so the loop does not visit its own copies. With 10
    // records of which 3 qualify, the list ends at 13 and the log shows 3 and 10.
    const size_t count = CurrentList().size();
    auto& target = AllocPacketAs<RenderTargetConstant_Z>(PacketType::RenderTarget);
    target.target = RenderTargetConstant_Z::kGBuffer;
    RenderLogEntry targetEntry = Entry(RenderEvent::Target, currentViewport);
    targetEntry.ints[0] = target.target;
    log.Add(targetEntry);
    const Viewport_Z& viewport = viewports[currentViewport];
    QueueClear(viewport.x, viewport.y, viewport.width, viewport.height, nullptr, 1.0f, 0,
               ClearConstant_Z::kTarget | ClearConstant_Z::kZBuffer);
    // Taken after the target and the clear are set, so that the copies carry both.
    const PacketStateBlock gbufferPackets = drawState.packets;
    int32_t copied = 0;
    for (size_t i = 0; i < count; ++i) {
        // Copied by value, since AppendRecord may reallocate the list and leave a reference
        // dangling.
        DrawRecord copy = CurrentList()[i];
        if (!WritesGBuffer(copy))
            continue;
        copy.passValue = DrawState::kGBufferPassValue;
        copy.packets = gbufferPackets;
        AppendRecord(copy);
        ++copied;
    }
    drawState = saved;
    RenderLogEntry entry = Entry(RenderEvent::GBufferPass, currentViewport);
    entry.ints[0] = copied;
    entry.ints[1] = static_cast<int32_t>(count);
    log.Add(entry);
}

int32_t NullRenderer_Z::GetRecordCount()
{
    return static_cast<int32_t>(CurrentList().size());
}

// Clears nothing at once: the request becomes a packet in drawState and travels with the records
// that follow. A null colour keeps the colour the packet came with.
void NullRenderer_Z::QueueClear(int32_t x, int32_t y, int32_t width, int32_t height, const Float4* colour, float z,
                                uint32_t stencil, uint32_t flags)
{
    auto& clear = AllocPacketAs<ClearConstant_Z>(PacketType::Clear);
    clear.flags = flags;
    clear.x = x;
    clear.y = y;
    clear.width = width;
    clear.height = height;
    if (colour)
        clear.colour = *colour;
    clear.z = z;
    clear.stencil = stencil;
    RenderLogEntry entry = Entry(RenderEvent::Clear, currentViewport);
    entry.ints[0] = static_cast<int32_t>(flags);
    entry.ints[1] = x;
    entry.ints[2] = y;
    entry.ints[3] = width;
    entry.ints[4] = height;
    entry.ints[5] = static_cast<int32_t>(stencil);
    // Read from the packet and not from the argument, which may be null.
    entry.floats[0] = clear.colour.x;
    entry.floats[1] = clear.colour.y;
    entry.floats[2] = clear.colour.z;
    entry.floats[3] = clear.colour.w;
    entry.floats[4] = z;
    log.Add(entry);
}

void NullRenderer_Z::SetWorldMatrix(const Mat4x4& matrix, const Mat4x4*)
{
    AllocPacketAs<MatConstant_Z>(PacketType::WorldMatrix).SetTransposed(matrix);
}

// The camera's matrix gives the view: its inverse without translation, and its position.
void NullRenderer_Z::SetViewPosition(const Mat4x4& matrix)
{
    Mat4x4 view = Mat4x4::Invert(matrix);
    // Object matrices already have the view position subtracted, so a translation left in the view
    // would count it twice.
    view.SetTranslation(Vec3f());
    SetViewMatrix(view, matrix.Translation());
}

void NullRenderer_Z::SetViewMatrix(const Mat4x4& matrix, const Vec3f& position)
{
    auto& packet = AllocPacketAs<MatPosConstant_Z>(PacketType::View);
    packet.SetTransposed(matrix);
    packet.SetPosition(position);
    // Kept for SetObjectMatrix, so the view must be set before the objects drawn with it; a matrix
    // set earlier stays relative to the old position.
    viewPosition = position;
}

// Object matrices are relative to the view position, so that far objects keep their precision.
void NullRenderer_Z::SetObjectMatrix(const Mat4x4& matrix, Node_Z*)
{
    Mat4x4 relative = matrix;
    // An object at x = 10,010 seen from x = 10,000 is stored at 10.
    relative.SetTranslation(matrix.Translation() - viewPosition);
    auto& packet = AllocPacketAs<MatPosConstant_Z>(PacketType::ObjectMatrix);
    packet.SetTransposed(relative);
    packet.reg[4] = {};
}

// Takes a new packet on each call and makes it current, so records already appended keep the
// packet they were given. The caller fills in the contents after the return, which is why the log
// entry holds just the type.
ObjConstant_Z* NullRenderer_Z::AllocPacket(PacketType type)
{
    ENGINE_CHECK(PacketIndex(type) < kPacketTypeCount, "packet type out of range");
    ObjConstant_Z* packet = packets.Alloc(type);
    drawState.packets.Set(type, packet);
    RenderLogEntry entry = Entry(RenderEvent::Packet, currentViewport);
    entry.packetType = static_cast<uint8_t>(type);
    log.Add(entry);
    return packet;
}

void NullRenderer_Z::InvalidateOverlapping(PacketType type)
{
    const PacketStateBlock before = drawState.packets;
    drawState.packets.ForgetOverlapping(type);
    RenderLogEntry entry = Entry(RenderEvent::Invalidate, currentViewport);
    entry.packetType = static_cast<uint8_t>(type);
    // The mask shows which slots the call really changed; it is 0 if none of them did.
    entry.mask = ChangedSlots(before, drawState.packets);
    log.Add(entry);
}

// The material's colours are the material's to give; the packet marks the change.
void NullRenderer_Z::SetMaterial(Material_Z* material)
{
    // Setting the current material again takes no packet and logs nothing.
    if (material == drawState.material)
        return;
    drawState.material = material;
    auto& packet = AllocPacketAs<MtlConstant_Z>(PacketType::Material);
    for (Float4& reg : packet.reg)
        reg = {};
}

VertexBuffer_Z* NullRenderer_Z::CreateVertexBuffer(uint32_t size, uint32_t)
{
    // Vertex and index buffers draw their ids from one counter, so an id names a single buffer
    // across both kinds. In the log, 0 in the first field means a vertex buffer and 1 an index
    // buffer.
    auto* buffer = new NullVertexBuffer(size, nextBufferId++, lockStats);
    // Listing hands the buffer to the base class, whose list is what the destructor deletes.
    ListVertexBuffer(buffer);
    RenderLogEntry entry = Entry(RenderEvent::BufferCreated);
    entry.ints[0] = 0;
    entry.ints[1] = buffer->GetId();
    entry.ints[2] = static_cast<int32_t>(size);
    log.Add(entry);
    return buffer;
}

IndexBuffer_Z* NullRenderer_Z::CreateIndexBuffer(uint32_t count, uint32_t)
{
    auto* buffer = new NullIndexBuffer(count, nextBufferId++, lockStats);
    ListIndexBuffer(buffer);
    RenderLogEntry entry = Entry(RenderEvent::BufferCreated);
    entry.ints[0] = 1;
    entry.ints[1] = buffer->GetId();
    // The buffer's own size is logged here, not the index count that was asked for.
    entry.ints[2] = static_cast<int32_t>(buffer->GetSize());
    log.Add(entry);
    return buffer;
}

// The id is read before the base class call, after which the buffer may be gone. Comparing the
// list's count before and after tells whether anything was released, so a buffer that was not
// listed logs nothing. A null pointer or a buffer of another class gets id 0.
void NullRenderer_Z::ReleaseVertexBuffer(VertexBuffer_Z* buffer)
{
    const uint32_t before = GetVertexBufferCount();
    const auto* known = dynamic_cast<const NullVertexBuffer*>(buffer);
    const int32_t id = known ? known->GetId() : 0;
    Renderer_Z::ReleaseVertexBuffer(buffer);
    if (GetVertexBufferCount() == before)
        return;
    RenderLogEntry entry = Entry(RenderEvent::BufferReleased);
    entry.ints[0] = 0;
    entry.ints[1] = id;
    log.Add(entry);
}

void NullRenderer_Z::ReleaseIndexBuffer(IndexBuffer_Z* buffer)
{
    // Follows the same order as ReleaseVertexBuffer: id first, release second, log entry only if
    // the count changed.
    const uint32_t before = GetIndexBufferCount();
    const auto* known = dynamic_cast<const NullIndexBuffer*>(buffer);
    const int32_t id = known ? known->GetId() : 0;
    Renderer_Z::ReleaseIndexBuffer(buffer);
    if (GetIndexBufferCount() == before)
        return;
    RenderLogEntry entry = Entry(RenderEvent::BufferReleased);
    entry.ints[0] = 1;
    entry.ints[1] = id;
    log.Add(entry);
}

// Makes the bitmap on first request and returns the same one from then on, so width and height
// matter only on the call that fills the slot. Without sceneObjects the result is null, and a
// later call tries again.
Bitmap_Z* NullRenderer_Z::Target(Bitmap_Z*& slot, uint16_t id, int32_t width, int32_t height)
{
    if (!slot && sceneObjects)
        slot = sceneObjects->MakeTargetBitmap(id, width, height);
    return slot;
}

namespace {

// The -HS argument doubles the side of a slice, which makes its area four times as large.
int32_t ShadowSliceSize()
{
    return gData.FindArgument("-HS") ? 2 * NullRenderer_Z::kShadowSliceSize : NullRenderer_Z::kShadowSliceSize;
}

bool IsSlice(int32_t slice)
{
    return slice >= 0 && slice < 4;
}

bool IsFace(int32_t face)
{
    return face >= 0 && face < 6;
}

} // namespace

// One atlas holds the four slices one above another.
Bitmap_Z* NullRenderer_Z::GetShadowTarget(int32_t slice)
{
    if (!IsSlice(slice))
        return nullptr;
    // The slice number is only checked for range: all four slices get the same bitmap. A slice
    // size of 1024 makes it 1024 by 4096.
    const int32_t size = ShadowSliceSize();
    return Target(shadowAtlas, kShadowAtlasId, size, 4 * size);
}

Bitmap_Z* NullRenderer_Z::GetShadowSliceZBuffer(int32_t slice)
{
    if (!IsSlice(slice))
        return nullptr;
    const int32_t size = ShadowSliceSize();
    // Unlike the atlas, depth is kept per slice, with four consecutive ids from kShadowDepthId on.
    return Target(shadowDepths[slice], static_cast<uint16_t>(kShadowDepthId + slice), size, size);
}

Bitmap_Z* NullRenderer_Z::GetCubeMapBitmapOf(int32_t face)
{
    if (!IsFace(face))
        return nullptr;
    return Target(cubeFaces[face], static_cast<uint16_t>(kCubeFaceId + face), kCubeSize, kCubeSize);
}

Bitmap_Z* NullRenderer_Z::GetCubeMapZBuffer(int32_t face)
{
    // The six faces share one depth bitmap, so its contents last only until the next face is
    // drawn.
    return IsFace(face) ? Target(cubeDepth, kCubeDepthId, kCubeSize, kCubeSize) : nullptr;
}

Bitmap_Z* NullRenderer_Z::GetCubeMapFace(int32_t face)
{
    return GetCubeMapBitmapOf(face);
}

Bitmap_Z* NullRenderer_Z::GetCubeMapBitmap()
{
    return Target(environmentCube, kEnvironmentCubeId, kCubeSize, kCubeSize);
}

Bitmap_Z* NullRenderer_Z::GetLightBufferBitmap()
{
    // Takes the screen size at the first request; a later change of size does not reach it until
    // ReleaseTargets has cleared the slot.
    return Target(lightBuffer, kLightBufferId, screenWidth, screenHeight);
}

// Just the first three values of the first vertex are logged, enough to tell one triangle from
// another in most logs.
void NullRenderer_Z::DrawTriangle(const ImmediateVertex& a, const ImmediateVertex&, const ImmediateVertex&)
{
    RenderLogEntry entry = Entry(RenderEvent::Triangle, currentViewport);
    for (int i = 0; i < 3; ++i)
        entry.floats[i] = a.values[i];
    log.Add(entry);
}

void NullRenderer_Z::DrawLine3D(const Vec3f& from, const Vec3f&, const Float4&, bool depthTested, int32_t)
{
    RenderLogEntry entry = Entry(RenderEvent::Line, currentViewport);
    entry.floats[0] = from.x;
    entry.floats[1] = from.y;
    entry.floats[2] = from.z;
    entry.ints[0] = depthTested ? 1 : 0;
    log.Add(entry);
}

// Text from data must not become a format: the note is built by concatenation.
void NullRenderer_Z::DrawString(const Vec2f&, const char* text, const Float4&, float, float, int32_t)
{
    // A null text is logged as an empty one, since adding a null pointer to a std::string is
    // undefined.
    log.Note(std::string("text \"") + (text != nullptr ? text : "") + "\"");
}

void NullRenderer_Z::SetProjection(const Mat4x4& matrix)
{
    Renderer_Z::SetProjection(matrix);
    AllocPacketAs<MatConstant_Z>(PacketType::PlainMatrix).SetTransposed(matrix);
}

void NullRenderer_Z::SwitchTarget(Bitmap_Z* colour, Bitmap_Z* depth, int32_t face)
{
    Renderer_Z::SwitchTarget(colour, depth, face);
    RenderLogEntry entry = Entry(RenderEvent::TargetSwitch, currentViewport);
    entry.ints[0] = TextureIdOf(colour);
    entry.ints[1] = TextureIdOf(depth);
    entry.ints[2] = face;
    log.Add(entry);
}

RenderLogShape2D NullRenderer_Z::Shape(RenderEvent event) const
{
    RenderLogShape2D shape;
    shape.event = event;
    // The key is 0 without a material or without sceneObjects to look it up.
    shape.material = drawState.material && sceneObjects ? sceneObjects->MaterialKey(*drawState.material) : 0;
    return shape;
}

void NullRenderer_Z::DrawLine2D(const Vec2f& from, const Vec2f& to, const Float4& colour, float width)
{
    // Lines draw without a material.
    RenderLogShape2D shape;
    shape.event = RenderEvent::Line2D;
    shape.points[0] = from;
    shape.points[1] = to;
    shape.colours[0] = colour;
    shape.width = width;
    log.AddShape(currentViewport, shape);
}

void NullRenderer_Z::DrawQuad2D(const Vec2f (&corners)[4], Bitmap_Z* texture, const Vec3f (&colours)[4],
                                const Vec2f (&uv)[4], float depth, float alpha, int32_t flag)
{
    RenderLogShape2D shape = Shape(RenderEvent::Quad2D);
    for (int i = 0; i < 4; ++i) {
        shape.points[i] = corners[i];
        shape.uv[i] = uv[i];
        // The corners have their own colours but share one alpha.
        shape.colours[i] = Float4{colours[i].x, colours[i].y, colours[i].z, alpha};
    }
    shape.depth = depth;
    shape.flag = flag;
    shape.bitmap = texture && sceneObjects ? sceneObjects->BitmapKey(*texture) : 0;
    log.AddShape(currentViewport, shape);
}

void NullRenderer_Z::DrawRect2D(const Vec2f& topLeft, const Vec2f& bottomRight, const Vec2f& uv0, const Vec2f& uv1,
                                const Float4& colour0, const Float4& colour1, float depth, int32_t flag)
{
    RenderLogShape2D shape = Shape(RenderEvent::Rect2D);
    shape.points[0] = topLeft;
    shape.points[1] = bottomRight;
    shape.uv[0] = uv0;
    shape.uv[1] = uv1;
    shape.colours[0] = colour0;
    shape.colours[1] = colour1;
    shape.depth = depth;
    shape.flag = flag;
    log.AddShape(currentViewport, shape);
}

void NullRenderer_Z::DrawTriangle2D(const Vec2f (&points)[3], const Float4& colour, float depth)
{
    RenderLogShape2D shape = Shape(RenderEvent::Triangle2D);
    for (int i = 0; i < 3; ++i)
        shape.points[i] = points[i];
    shape.colours[0] = colour;
    shape.depth = depth;
    log.AddShape(currentViewport, shape);
}

// Hands out room for count vertices, each preset to first, so the caller need write only what
// differs. The pointer holds until the next call, which may reallocate the storage, and must be
// given back to EndPrimitive2D. The material is the one current here, not at the end.
Vertex2D* NullRenderer_Z::BeginPrimitive2D(const Vertex2D& first, int32_t count, bool blend, int32_t type,
                                           uint16_t layer)
{
    if (count <= 0)
        return nullptr;
    primitive2D.assign(static_cast<size_t>(count), first);
    openPrimitive2D = Shape(RenderEvent::Primitive2D);
    openPrimitive2D.flag = blend ? 1 : 0;
    openPrimitive2D.type = type;
    openPrimitive2D.layer = layer;
    return primitive2D.data();
}

void NullRenderer_Z::EndPrimitive2D(Vertex2D* vertices, int32_t count)
{
    // A null from a refused BeginPrimitive2D ends here, so callers can pair the two calls without
    // checking. Any pointer other than the start of the storage is ignored too.
    if (vertices == nullptr || vertices != primitive2D.data() || count <= 0)
        return;
    // The count can shrink but not grow: after a begin with 6, ending with 4 logs 4 and ending
    // with 9 logs 6. Both counts are above zero, so a first vertex exists.
    primitive2D.resize(std::min(primitive2D.size(), static_cast<size_t>(count)));
    RenderLogShape2D shape = openPrimitive2D;
    const Vertex2D& first = primitive2D.front();
    shape.count = static_cast<int32_t>(primitive2D.size());
    shape.points[0] = Vec2f(first.x, first.y);
    shape.depth = first.z;
    shape.uv[0] = Vec2f(first.u, first.v);
    shape.packedColour = first.colour;
    log.AddShape(currentViewport, shape);
}

void NullRenderer_Z::DrawColoredStrip2D(const Vec2f* points, int32_t triangleCount, const Float4& colour, float depth)
{
    if (points == nullptr || triangleCount <= 0)
        return;
    RenderLogShape2D shape = Shape(RenderEvent::ColoredStrip2D);
    // In a strip each triangle after the first adds one point, so 4 triangles have 6 points.
    shape.count = triangleCount + 2;
    shape.points[0] = points[0];
    shape.colours[0] = colour;
    shape.depth = std::max(depth, kMinStripDepth);
    log.AddShape(currentViewport, shape);
}

void NullRenderer_Z::RequestCapture(const char* fileName)
{
    log.Note(std::string("Capture ") + (fileName ? fileName : ""));
}

void NullRenderer_Z::CloseImmediateRings()
{
    particleRing.Unlock();
}

float* NullRenderer_Z::BeginParticleBatch(const ParticleBatchRequest& request)
{
    // The quad indices are made with the first batch, so their BufferCreated entry comes before
    // that batch's own entry.
    if (particleRing.quadIndices == nullptr)
        particleRing.quadIndices =
            CreateIndexBuffer(ParticleVertexRing::kQuadIndexCount, ParticleVertexRing::kBufferFlags);
    float* out = particleRing.Begin(*this, request);
    RenderLogEntry entry = Entry(RenderEvent::ParticleBatch, currentViewport);
    entry.ints[0] = particleRing.bank;
    entry.ints[1] = particleRing.openBuffer;
    // The batch's first vertex in its buffer: of 1,000 vertices with 700 left after opening 100,
    // it starts at 200. A batch that could not be opened logs -1.
    entry.ints[2] = out != nullptr ? ParticleVertexRing::kBufferVertices - particleRing.verticesLeft -
                                         particleRing.OpenCount()
                                   : -1;
    entry.ints[3] = particleRing.OpenCount();
    entry.ints[4] = request.primitiveKind;
    log.Add(entry);
    return out;
}

void NullRenderer_Z::CloseParticleBatch(int32_t written)
{
    // Closing with no batch open does nothing and leaves no entry.
    if (!particleRing.IsOpen())
        return;
    RenderLogEntry entry = Entry(RenderEvent::ParticleClose, currentViewport);
    entry.ints[0] = written;
    // Logged before the ring closes, so that anything the ring logs through this renderer while
    // closing comes after it.
    log.Add(entry);
    particleRing.Close(*this, written);
}
