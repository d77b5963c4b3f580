#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Vec2f.h"
#include "engine/maths/Vec3f.h"
#include "engine/render/BloomLevels.h"
#include "engine/render/DrawState.h"
#include "engine/render/Float4.h"
#include "engine/render/FrameStatsOverlay.h"
#include "engine/render/PacketType.h"
#include "engine/render/RenderTweaks.h"
#include "engine/render/RenderPackets.h"
#include "engine/render/ShadowSettings.h"
#include "engine/render/Vertex2D.h"
#include "engine/render/Viewport_Z.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <type_traits>

class AdImpressionLink;
class Bitmap_Z;
class DrawContext;
class SceneDrawer;
class SceneObjectLink;
class IndexBuffer_Z;
class LightSet;
class Material_Z;
class Node_Z;
class VertexBuffer_Z;
struct DrawInfo;
struct LightEnvironment;
struct Plane;
struct ParticleBatchRequest;
struct PrimitiveRecord;

/// The current viewport's screen scales and centre as the drawing code reads them: 0 and 1 the
/// horizontal and vertical screen scales, 2 and 3 the centre, 4 left to the back end.
struct CameraParams {
    float values[5] = {};
};

/// One immediate-mode vertex: position, colour and texture coordinates as ten floats.
struct ImmediateVertex {
    float values[10] = {};
};

/// A sprite queued by immediate-mode drawing.
struct SpriteRecord {
    Vec3f position;
    float size = 0.0f;
    Float4 colour;
    int32_t index = 0;
};

/// The platform-neutral renderer: one object in gData.renderer from start-up to shutdown, the
/// interface through which all drawing code draws. It owns six viewports and the split layout,
/// the draw settings, the current draw state that every draw record copies, and the lists of the
/// vertex and index buffers it created. The base does the platform-neutral work and draws nothing:
/// every device operation belongs to a back end that derives from it (the kernel puts a plain
/// Renderer_Z in the slot when the platform gave none). The virtual operations keep their slot
/// order. Main thread; dt in seconds; screen positions in pixels.
class Renderer_Z {
public:
    static constexpr int kSplitViewports = 4;
    static constexpr int kFullViewport = 4;
    static constexpr int kOverlayViewport = 5;
    static constexpr int kViewportCount = 6;
    static constexpr int kRenderTargetHandles = 40;
    static constexpr int32_t kPooledClassBase = 34;
    static constexpr uint32_t kPooledBufferFlags = 34;
    static constexpr uint32_t kFlagClearColour = 0x1;
    static constexpr uint32_t kFlagVsync = 0x2;
    static constexpr uint32_t kFlagAviCapture = 0x400;
    static constexpr uint32_t kFlagFrameCapture = 0x800;
    /// The screen blur of cut-scenes, in cutSceneColour's colour and amount.
    static constexpr uint32_t kFlagScreenBlur = 0x1000;
    /// Viewport flag words: depth of field at depthOfField, and the motion blur.
    static constexpr uint32_t kViewportDepthOfField = 0x10;
    static constexpr uint32_t kViewportMotionBlur = 0x8000;
    static constexpr uint32_t kDefaultFlags = kFlagClearColour | kFlagVsync;
    static constexpr uint32_t kDebugFlagStatistics = 0x10;
    static constexpr uint32_t kDebugWordViewport = 0x200000;    ///< debugWord: debug viewport
    static constexpr uint32_t kNodeFlagHighlighted = 0x20000000;
    /// The side of a visibility query's square, in pixels.
    static constexpr float kOcclusionQuerySize = 32.0f;

    Renderer_Z();
    virtual ~Renderer_Z();
    Renderer_Z(const Renderer_Z&) = delete;
    Renderer_Z& operator=(const Renderer_Z&) = delete;

    /// Sets the screen size and the full-screen viewports; false ends start-up with this
    /// manager's fatal message.
    virtual bool Init(int32_t width, int32_t height);
    /// Stops the compilation thread, flushes the frame, releases the device objects.
    virtual void Close();
    virtual void ReservedA();
    virtual void UpdateResource();
    /// Opens the frame: the back end checks its device and opens the packet pools.
    virtual void BeginRender();
    /// Closes the frame: empties the split worlds' per-frame lists; the back end then executes
    /// the recorded lists and presents.
    virtual void EndRender(float dt);
    virtual void DrawViewport(int32_t index, float dt);
    /// Draws the drawn split viewports in order, then viewports 4 and 5.
    virtual void Draw(float dt);
    virtual void PrepareFlush();
    virtual void WaitForRetrace(float dt);
    /// The back end finishes and empties the pending packet lists so that resources can be freed.
    virtual void FlushFrame();
    /// Releases every idle pooled buffer; true.
    virtual bool MinimizePoolBuffer();
    virtual void ReservedB(int32_t value);
    /// Called once per viewport after its scene is recorded; the back end records the triggers of
    /// the passes every viewport runs.
    virtual void QueueScenePasses(DrawContext& context);
    /// Lays the split viewports out for type 1 to 4; other types change nothing.
    virtual void SetSplitType(int32_t type);
    virtual void GetCameraParams(CameraParams& out);
    virtual bool GetViewportCameraParams(int32_t index, CameraParams& out);
    virtual void SetGammaRamp(float brightness, float contrast, float gamma);
    virtual void SetBrightness(float value);
    virtual void SetContrast(float value);
    virtual void SetGamma(float value);
    virtual void SetGlobalColour(const Float4& colour);
    virtual float GetBrightness();
    virtual float GetContrast();
    virtual float GetGamma();
    virtual const Float4* GetGlobalColour();
    virtual void SetScreenOffset(int32_t x, int32_t y);
    virtual void SetEffectDivisor(float value);
    /// Copies the draw state into the current draw list; the record's index, -1 without a back end.
    virtual int32_t BeginDrawRecord(PrimitiveRecord* primitive, uint8_t option);
    virtual void BeginGBufferPass();
    /// BeginDrawRecord, chained after the record of index previous (-1: a chain head that sorts like
    /// any record); the records of a chain run right after their head. Base: BeginDrawRecord.
    virtual int32_t BeginChainedDrawRecord(int32_t previous, PrimitiveRecord* primitive, uint8_t option);
    virtual int32_t GetRecordCount();
    /// Queues a clear of the rectangle (flags: ClearConstant_Z bits); colour null keeps the default.
    virtual void QueueClear(int32_t x, int32_t y, int32_t width, int32_t height, const Float4* colour, float z,
                            uint32_t stencil, uint32_t flags);
    /// With a second matrix the back end places the packet's position at the viewport's reference
    /// point seen through that matrix.
    virtual void SetWorldMatrix(const Mat4x4& matrix, const Mat4x4* second = nullptr);
    virtual void SetViewPosition(const Mat4x4& matrix);
    virtual void SetViewMatrix(const Mat4x4& matrix, const Vec3f& position);
    virtual void SetObjectMatrix(const Mat4x4& matrix, Node_Z* node);
    virtual void SetObjectMatrixPlain(const Mat4x4& matrix);
    /// The object's omni lights (SetOmniLights), then its light, fog and radiosity maps for the
    /// camera position lightCameraPosition. True when the object's alpha is below 1. Base: only
    /// the answer.
    virtual bool SetObjectLighting(const DrawInfo& info);
    /// The object's first three omni lights into the omni packets of the next records. Base: nothing.
    virtual void SetOmniLights(const DrawInfo& info);
    /// The alpha of an object that has no light of its own: the next records take a copy of the
    /// current light packet with the alpha (what blended draws let through), made only when the
    /// current packet holds another one. Nothing without a light packet.
    void SetObjectAlpha(float alpha);
    /// A packet of the type for the drawing code to fill. Without a back end every type gets the
    /// renderer's scratch packet, which nothing executes: drawing still works, nothing is drawn.
    virtual ObjConstant_Z* AllocPacket(PacketType type);
    virtual void ReservedC(int32_t a, int32_t b);
    virtual void InvalidateOverlapping(PacketType type);
    virtual void SetMaterial(Material_Z* material);
    virtual void SetTexture(Bitmap_Z* bitmap, int32_t stage);
    virtual void BindTexture(Bitmap_Z* bitmap, int32_t stage);
    /// The bitmap becomes texture reference index of the next records when its payload is present
    /// for the current draw distance; otherwise, and for null, that reference is cleared. Base:
    /// stored untested.
    virtual void SetTextureOverride(Bitmap_Z* bitmap, int32_t index);
    virtual Material_Z* GetShadowSliceMaterial(int32_t slice);
    virtual Bitmap_Z* GetShadowSliceZBuffer(int32_t slice);
    virtual Bitmap_Z* GetShadowTarget(int32_t slice);
    /// Render target 31 (kept in handle 31), where the spot lights draw their shadow maps, made
    /// in the format that the renderer reports, with no owner; base: none made (the caller takes
    /// what handle 31 holds).
    virtual Bitmap_Z* GetSpotShadowTarget();
    /// The depth buffer that target 31 draws with; base: none (the device's own).
    virtual Bitmap_Z* GetSpotShadowZBuffer();
    /// A material of ours whose first layer is the spot shadow target, for showing the map on
    /// screen; null where the back end has no target.
    virtual Material_Z* GetSpotShadowMaterial();
    virtual Bitmap_Z* GetCubeMapBitmapOf(int32_t face);
    virtual Bitmap_Z* GetCubeMapZBuffer(int32_t face);
    virtual Bitmap_Z* GetCubeMapFace(int32_t face);
    virtual Bitmap_Z* GetCubeMapBitmap();
    virtual Material_Z* GetCubeMapMaterial();
    virtual Material_Z* GetGBufferMaterial();
    virtual Bitmap_Z* GetGBufferBitmap();
    virtual Material_Z* GetZBufferMaterial();
    virtual Bitmap_Z* GetZBufferBitmap();
    virtual Material_Z* GetLightBufferMaterial();
    virtual Bitmap_Z* GetLightBufferBitmap();
    virtual void SetDefaultMaterial();
    virtual void ReleaseTexture(int32_t textureIndex);
    /// ReleaseTexture, then -1 (no texture) for the caller to store.
    virtual int32_t ReleaseTextureIndex(int32_t textureIndex);
    /// The back end's measure of the last frame in seconds; -1 lets the clock measure it.
    virtual float GetFrameTime();
    /// A buffer of size bytes, kept in the renderer's vertex buffer list.
    virtual VertexBuffer_Z* CreateVertexBuffer(uint32_t size, uint32_t flags);
    /// A buffer of count 16-bit indices, kept in the renderer's index buffer list.
    virtual IndexBuffer_Z* CreateIndexBuffer(uint32_t count, uint32_t flags);
    /// Releases, deletes and unlists a buffer of the list; any other buffer is left alone.
    virtual void ReleaseVertexBuffer(VertexBuffer_Z* buffer);
    virtual void ReleaseIndexBuffer(IndexBuffer_Z* buffer);
    virtual float CompileShaderBatch(uint32_t groupMask);
    virtual float GetCompileProgress();
    virtual bool StartShaderCompilation(uint32_t groupMask);
    virtual void SetColourScale(float r, float g, float b);
    virtual void GetColourScale(float& r, float& g, float& b);
    /// The third and fourth global light colours for a highlighted node; otherwise untouched.
    virtual void GetHighlightColours(Vec3f& first, Vec3f& second, const Node_Z* node);
    virtual void SetLightColours(const Vec3f (&colours)[4]);
    virtual int32_t StopCapture();
    virtual float GetCaptureRate(float value);
    virtual void ReleaseDeviceObjects();
    virtual void SetFogVector(const Vec3f& vector);
    virtual void ComputeObjectLighting(Node_Z* node, Float4& colour, const Vec3f& normal, const LightSet* light);
    /// Alpha of point (w) = 1 - clamp(plane distance of point, 0, 255) / 255.
    virtual void SetObjectFade(Float4& point, const Plane& plane);
    virtual float* BeginPrimitive(int32_t kind, int32_t unused1, int32_t vertexCount, int32_t unused2);
    virtual void EndPrimitive(int32_t kind);
    virtual void DrawTriangle(const ImmediateVertex& a, const ImmediateVertex& b, const ImmediateVertex& c);
    virtual void DrawSprite3D(const Vec3f& point, int32_t index, const Float4& colour, float size);
    virtual void DrawTriangleStrip(const ImmediateVertex* vertices, int32_t count);
    virtual void DrawTriangleFan(const ImmediateVertex* vertices, int32_t count);
    virtual SpriteRecord* AllocSpriteRecord();
    virtual void DrawLine2D(const Vec2f& from, const Vec2f& to, const Float4& colour, float width);
    virtual void DrawLine3D(const Vec3f& from, const Vec3f& to, const Float4& colour, bool depthTested, int32_t unused);
    virtual void DrawDisplayImage(Bitmap_Z* image);
    virtual void DrawPoint3D(const Vec3f& point, const Float4& colour, float size, bool depthTested);
    virtual int32_t DrawBillboard(const Vec3f& position, float a, float b, float c, float d);
    virtual void DrawCachedBillboard(const Vec3f& point, int32_t id);
    /// A screen quad of four corners, each with its RGB colour and texture coordinates; alpha is
    /// the whole quad's.
    virtual void DrawQuad2D(const Vec2f (&corners)[4], Bitmap_Z* texture, const Vec3f (&colours)[4],
                            const Vec2f (&uv)[4], float depth, float alpha, int32_t flag);
    virtual void DrawRect2D(const Vec2f& topLeft, const Vec2f& bottomRight, const Vec2f& uv0, const Vec2f& uv1,
                            const Float4& colour0, const Float4& colour1, float depth, int32_t flag);
    virtual void DrawTriangle2D(const Vec2f (&points)[3], const Float4& colour, float depth);
    virtual void DrawPolygon2D(const Vec2f* points, int32_t count, const Float4& colour, float depth);
    virtual void DrawString(const Vec2f& position, const char* text, const Float4& colour, float depth, float scale,
                            int32_t flag);
    /// Writes remap[i] = the old vertex placed at position i: vertices in order of first use by the
    /// faces (our vertex-cache optimiser); identity for 32-bit indices.
    virtual void OptimizeVertices(const uint16_t* faces, int32_t faceCount, int32_t vertexCount, bool indices32,
                                  uint32_t* remap);
    /// Writes remap[i] = the old face placed at position i, in a vertex-cache friendly order;
    /// identity for 32-bit indices.
    virtual void OptimizeFaces(const uint16_t* faces, int32_t faceCount, int32_t vertexCount, bool indices32,
                               uint32_t* remap);
    virtual bool SaveScreenShot(uint8_t*& data, int32_t& width, int32_t& height, int32_t& format, int32_t flag);
    /// Saves the end of the next frame as a TGA file at fileName's host path; null or empty asks
    /// the back end for its next numbered capture.
    virtual void RequestCapture(const char* fileName);
    virtual void MakeAVI(int32_t frameCount, int32_t frameRate);
    virtual void CloseAVI();
    /// Makes a viewport the one being drawn: fog reset, immediate batches emptied, lighting type
    /// and camera values taken over.
    virtual void SetCurrentViewport(int32_t index);
    virtual void CloseImmediateRings();
    virtual int32_t ReservedD(int32_t a, int32_t b, int32_t c);
    virtual void ReservedE(int32_t a, int32_t b, int32_t c, int32_t d);
    /// Queues the projection matrix of the following draws.
    virtual void SetProjection(const Mat4x4& projection);
    /// The following records draw into that rectangle of the screen (pixels). Base: nothing.
    virtual void SetViewportRect(int32_t x, int32_t y, int32_t width, int32_t height);
    /// Makes the following records draw into a colour target and a depth target; face is the
    /// cube face, or 7 for a flat target. The targets are named by their device texture ids.
    virtual void SwitchTarget(Bitmap_Z* colour, Bitmap_Z* depth, int32_t face);
    /// The lighting of a draw context whose world has no generated terrain: the context's lights
    /// stand as the world draw set them.
    virtual void SetDefaultLighting(DrawContext& context);
    /// Queues a visibility query: a square of kOcclusionQuerySize pixels at a screen position (x, y
    /// in pixels, z the depth) in a VizQueryConstant_Z, as a record of its own; records chained after
    /// it are drawn only when some of the square passes the depth test, and see the visible share in
    /// that packet. The query's record index. Base: the packet and a record without geometry.
    virtual int32_t RecordOcclusionQuery(const Vec3f& position);
    /// Begins a batch of particle vertices in the particle ring (ParticleVertexRing): the write
    /// pointer of the vertices asked for (at most one ring buffer's worth), with the draw state
    /// set for the batch's record; null when the back end has no ring or no buffer. Base: null.
    virtual float* BeginParticleBatch(const ParticleBatchRequest& request);
    /// Closes the open particle batch after written vertices, queuing its record when triangles
    /// remain. Base: nothing.
    virtual void CloseParticleBatch(int32_t written);
    /// Room for count 2-D vertices of one primitive (type 5: a triangle strip) that the caller
    /// fills, blended when blend is set or the current material is not opaque; first is the
    /// primitive's first vertex as the batching sees it, layer the drawing layer's id. Null when
    /// the primitive cannot be placed. Base: null (the generic renderer draws nothing).
    virtual Vertex2D* BeginPrimitive2D(const Vertex2D& first, int32_t count, bool blend, int32_t type, uint16_t layer);
    /// Closes the primitive that BeginPrimitive2D opened, count of its vertices written.
    virtual void EndPrimitive2D(Vertex2D* vertices, int32_t count);
    /// triangleCount + 2 points as one flat-coloured strip; a depth below kMinStripDepth is raised
    /// to it. Base: nothing.
    virtual void DrawColoredStrip2D(const Vec2f* points, int32_t triangleCount, const Float4& colour, float depth);
    static constexpr float kMinStripDepth = 0.05f;

    /// AllocPacket seen as the packet class of the type.
    template <class T>
    T& AllocPacketAs(PacketType type)
    {
        static_assert(std::is_base_of_v<ObjConstant_Z, T>, "packets derive from ObjConstant_Z");
        ENGINE_CHECK(sizeof(T) <= kPacketClasses[PacketIndex(type)].size, "packet class larger than its type's packets");
        return *static_cast<T*>(AllocPacket(type));
    }

    /// ORs the mask into the flags of split viewports 0 to split count - 1.
    void SetViewportFlags(uint32_t mask);
    void ClearViewportFlags(uint32_t mask);
    /// Binds a world to a viewport (SetWorldToSplit); an index outside 0 to 5 is ignored.
    void SetViewportWorld(int32_t index, Handle_Z world);
    /// Frames the named object in split viewport index (FitOnObject) through the scene link;
    /// false, changing nothing, for an index outside the split viewports in use.
    bool FitViewportOnObject(int32_t index, uint32_t nameKey);
    /// The side above the renderer that draws viewport scenes and owns nodes and bitmaps; set at
    /// start-up, they outlive the renderer (null: no scene drawing, no targets).
    void SetSceneDrawer(SceneDrawer* drawer) { sceneDrawer = drawer; }
    void SetSceneObjectLink(SceneObjectLink* link) { sceneObjects = link; }
    SceneObjectLink* GetSceneObjectLink() const { return sceneObjects; }
    void SetAdImpressionLink(AdImpressionLink* link) { adImpressions = link; }
    AdImpressionLink* GetAdImpressionLink() const { return adImpressions; }
    /// The projection of the records that follow, as the last SetProjection gave it.
    const Mat4x4& GetProjection() const { return currentProjection; }
    /// The four current matrix packets (viewport, view, projection, object) with the projection,
    /// taken before a private scene changes them and put back after it.
    struct MatrixState {
        ObjConstant_Z* packets[4] = {};
        Mat4x4 projection;
    };
    MatrixState SaveMatrixState() const;
    void RestoreMatrixState(const MatrixState& state);
    /// Stores the forcing masks and replaces the draw state's render-state mask by
    /// (set mask OR 0x8f) AND keep mask.
    void SetRenderStateMasks(uint16_t setMask, uint16_t keepMask)
    {
        renderStateSetMask = setMask;
        renderStateKeepMask = keepMask;
        drawState.renderStateMask = static_cast<uint16_t>((setMask | DrawState::kDefaultRenderStateMask) & keepMask);
    }
    /// The environment's sun and ambient colours, or the renderer's two override colours when the
    /// environment asks for them.
    void OverrideLightColours(Vec3f& sun, Vec3f& ambient, const LightEnvironment& environment) const;

    uint16_t GetRenderStateSetMask() const { return renderStateSetMask; }
    uint16_t GetRenderStateKeepMask() const { return renderStateKeepMask; }
    /// The next record's state word: the requested bits with the renderer's forced bits, within its
    /// allowed ones.
    void SetRecordState(uint32_t bits)
    {
        drawState.renderStateMask = static_cast<uint16_t>((bits | renderStateSetMask) & renderStateKeepMask);
    }
    /// The distance the next records sort by.
    void SetRecordDistance(float distance)
    {
        drawDistance = distance;
        drawState.depthKey = distance;
    }

    /// A range of size bytes from the vertex pool in pool class 34 + classOffset, growing the pool
    /// when it has none; null without a vertex pool or for a size of 0.
    VertexBuffer_Z* TakePooledVertexBuffer(int32_t classOffset, uint32_t size, uint32_t& offset);
    IndexBuffer_Z* TakePooledIndexBuffer(uint32_t size, uint32_t& offset);
    void ReturnPooledVertexBuffer(VertexBuffer_Z* buffer, uint32_t offset);
    void ReturnPooledIndexBuffer(IndexBuffer_Z* buffer, uint32_t offset);

    int32_t ViewportCount() const { return splitCount; }
    int32_t Width() const { return screenWidth; }
    int32_t Height() const { return screenHeight; }
    int32_t GetCurrentViewportIndex() const { return currentViewport; }
    Viewport_Z& GetViewport(int32_t index) { return viewports[index]; }
    const Viewport_Z& GetViewport(int32_t index) const { return viewports[index]; }
    DrawState& GetDrawState() { return drawState; }
    /// The handle of named render target index (0 to kRenderTargetHandles - 1); null until the
    /// back end or a pass gives it a bitmap.
    Handle_Z& RenderTargetSlot(int32_t index) { return renderTargets[index]; }
    uint32_t GetFlags() const { return flags; }
    /// Sets or clears bits of the flag word (vertical sync, clear colour...).
    void ChangeFlags(uint32_t mask, bool on) { flags = on ? flags | mask : flags & ~mask; }
    uint8_t GetFrameListIndex() const { return frameListIndex; }
    /// The packet bank that this frame's packets go to; the frame list index without a bank of
    /// the back end's own.
    virtual uint8_t GetPacketFrameIndex() const { return frameListIndex; }
    uint32_t GetVertexBufferCount() const { return vertexBuffers.GetCount(); }
    uint32_t GetIndexBufferCount() const { return indexBuffers.GetCount(); }
    /// Packets handed out while no back end took them.
    uint32_t GetDroppedPacketCount() const { return droppedPackets; }

    float drawDistance = 10.0f;
    /// The camera position of the object lighting, and the scales of its sun and ambient colours.
    Vec3f lightCameraPosition;
    float sunScale = 1.0f;
    float ambientScale = 1.0f;
    /// What OverrideLightColours gives for the sun and the ambient light.
    Vec3f overrideColours[2] = {{1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}};
    float lodFarDistance = -1.0f;       ///< -1: the camera's far distance
    float lodScale = 1.0f;              ///< level-of-detail scale of every distance fade
    int32_t maxLodLevel = 8;
    int32_t minLodLevel = 1;
    uint8_t lightingType = 0;
    /// The world draw's pass choice: 0 runs only the plain scene pass.
    uint8_t advancedPipeline = 0;
    /// 6 or 7; 7 adds the shadow passes. Lowered to 6 while a pass must not read the shadows.
    uint8_t pipelineMode = 6;
    /// Non-zero: every shadow slice and cube face is redrawn each frame.
    uint8_t forceAllPasses = 0;
    /// Bit 5 (kDebugCubeOverlay) draws the environment cube's faces over the screen.
    uint8_t debugFlagByte = 0;
    static constexpr uint8_t kDebugCubeOverlay = 0x20;
    /// The sub-pass of the records that follow.
    uint8_t subPass = 0;
    /// The view being drawn: 2 while an in-game object inset draws its scene.
    uint8_t viewMode = 0;
    /// The render option byte of the scene being drawn; an inset hands in its own for its draw.
    uint8_t renderOption = 0;
    /// Matrix changes counted for the statistics.
    uint32_t matrixChanges = 0;
    /// State bytes the world draw clears before a world and sets after its environment.
    uint8_t sceneStateBytes[2] = {0, 0};
    /// What the world's shadow passes read; tweak variables while the renderer lives.
    ShadowSettings shadowSettings;
    int32_t textureLod = 0;
    int32_t textureFiltering = 0;
    int32_t maxAnisotropy = 1;
    float mipmapLodBias = 0.0f;
    float pixelRatio = 1.0f;            ///< width over height of one screen pixel
    /// What the water pass reads; tweak variables while the renderer lives.
    WaterSettings waterSettings;
    float farDrawDistance = 10.0f;
    float effectDivisor = 34.0f;
    float motionBlurMinRadius = 0.0f;
    float motionBlurMaxRadius = 1.0f;
    float motionBlurFallOff = 6.0f;
    float motionBlurWeightDecrease = 0.95f;
    float displayAspect = 4.0f / 3.0f;
    /// The screen blur's colour (x, y, z) and amount (w).
    Float4 cutSceneColour{0.5f, 0.5f, 0.5f, 1.0f};
    /// The distance of the depth of field that viewport flag 0x10 turns on.
    float depthOfField = 50.0f;
    float gpuFrameTime = 30.0f;
    float cpuFrameTime = 30.0f;
    float frameRate = 30.0f;
    /// The bloom chain's level table for the screen size, filled by Init.
    BloomLevel bloomLevels[kBloomMaxLevels];
    int32_t bloomLevelCount = 0;
    uint32_t debugWord = 0;             ///< debug switches of the back end (kDebugWord...)
    /// The statistics drawn on the overlay viewport; the back end fills its counters.
    FrameStatsOverlay frameStats;

protected:
    /// For the back end's shader table, which writes the value on the main thread without the lock.
    void SetCompileProgressUnlocked(float value) { compileProgress = value; }
    /// Stores a compile step's result as the progress under the progress lock; true when the
    /// compile thread ends there: the step failed (below 0) or completed (1 or more), or the stop
    /// flag is set.
    bool StoreCompileProgress(float value);
    /// Sets (Close) or clears (a new start) the compile thread's stop flag under the progress lock.
    void SetCompileStop(bool stop);
    /// Appends a buffer that a back end created to the renderer's lists.
    void ListVertexBuffer(VertexBuffer_Z* buffer) { vertexBuffers.Add(buffer); }
    void ListIndexBuffer(IndexBuffer_Z* buffer) { indexBuffers.Add(buffer); }
    /// The defaults of a fresh frame, with the renderer's lighting type.
    void ResetDrawState(DrawState& state) const;
    void SetFlags(uint32_t newFlags) { flags = newFlags; }
    /// Deletes every buffer still in the lists; a back end whose buffers refer to its own
    /// members calls it from its destructor.
    void DeleteListedBuffers();
    /// The device texture id of a target bitmap, -1 for none.
    int32_t TextureIdOf(const Bitmap_Z* bitmap) const;

    Viewport_Z viewports[kViewportCount];
    int8_t splitCount = 0;
    int8_t currentViewport = 0;
    int32_t screenWidth = 100;
    int32_t screenHeight = 100;
    uint16_t renderStateSetMask = 0;
    uint16_t renderStateKeepMask = 0xffff;
    DrawState drawState;
    DrawState appliedState;             ///< what the back end last applied to its device
    Handle_Z renderTargets[kRenderTargetHandles];
    uint8_t frameListIndex = 0;
    Vec3f colourScale{1.0f, 1.0f, 1.0f};
    Vec3f fogVector;
    uint32_t flags = kDefaultFlags;
    Vec3f lightColours[4] = {{0.0f, 8.0f / 255.0f, 40.0f / 255.0f}, {}, {1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}};
    CameraParams cameraParams;
    Float4 globalColour{0.0f, 0.0f, 0.0f, 1.0f};
    SceneDrawer* sceneDrawer = nullptr;
    SceneObjectLink* sceneObjects = nullptr;
    AdImpressionLink* adImpressions = nullptr;
    Mat4x4 currentProjection = Mat4x4::Identity();

private:
    void DrawOverlayHooks(DrawContext& context);

    std::unique_ptr<RenderTweaks> renderTweaks;
    std::unique_ptr<ShadowTweaks> shadowTweaks;
    std::mutex renderLock;              ///< guards compileProgress (main and compilation threads)
    float compileProgress = 0.0f;
    bool compileStop = false;           ///< under renderLock: the compile thread ends at its next step
    alignas(16) unsigned char scratchPacket[kLargestPacketSize] = {};
    uint32_t droppedPackets = 0;
    DynArray_Z<VertexBuffer_Z*, 8> vertexBuffers;
    DynArray_Z<IndexBuffer_Z*, 8> indexBuffers;
    SpriteRecord dummySprite;
};
