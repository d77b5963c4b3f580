#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Mat4x4.h"
#include "engine/maths/Vec3f.h"
#include "engine/render/PrimitiveRecord.h"
#include "engine/scene/ManipulatorSceneDraw_Z.h"
#include "game/weather/FxDrawRecord.h"
#include "game/weather/FxFrameContext.h"
#include "game/weather/FxGeometryPage.h"
#include "game/weather/FxMaterialTable.h"

#include <cstdint>
#include <memory>
#include <vector>

class DrawContext;
class IndexBuffer_Z;
class Renderer_Z;
class SpecialEffectsBaseEmitter_G;
class SpecialEffectsProjection_G;
class SpecialEffectsMesh_G;
class SpecialEffectsTank_G;
struct FxQuadVertex;
struct FxTrailVertex;
struct SpecialEffectsParticle_G;
struct SpecialEffectsQuad_G;
struct SpecialEffectsRibbon_G;
struct SpecialEffectsRibbonTrail_G;
template <class T>
class SpecialEffectsEmitter_G;

/// The one owner of the running game's special effects: weather tanks, emitters, effect meshes,
/// screen projections and the persistent wheel-track geometry. A scene-draw manipulator of update
/// group 19: the scheduler updates it once a frame (not while the game is paused), and each
/// viewport's scene draw calls Draw. Every frame it updates its lists, then rebuilds the frame's
/// vertex streams once (three frame slots, so the device may still read the two previous ones) and
/// submits their draw records in four passes. Created by the game module by class name, reached by
/// the effects through the slot of SpecialEffectsManagerSlot.h. Owns everything in its lists.
/// Main thread; seconds.
class SpecialEffectsManager_G : public ManipulatorSceneDraw_Z {
public:
    static constexpr int32_t kQuadIndexCount = 24576;
    static constexpr int32_t kStreamVertices = FxFrameContext::kStreamVertices;
    static constexpr int32_t kMaxDrawnParticles = 1024;
    static constexpr int32_t kMaxBatch = 2048;
    /// Pass bytes (the draw kind of the records) and the depth key of the track pass.
    static constexpr uint8_t kTrackPass = 18;
    static constexpr uint8_t kEffectPass = 19;
    static constexpr uint8_t kProjectionPass = 21;
    static constexpr float kTrackDepth = 20000.0f;

    SpecialEffectsManager_G();
    ~SpecialEffectsManager_G() override;

    void Init() override;
    void Reinit() override;
    void Update(float dt) override;
    /// Draws the effects into the view being drawn; see the four passes in the .cpp.
    virtual void Draw(DrawContext& view);
    /// Draws the late emitters with the plain world axes into the current frame's streams.
    virtual void DrawViewport(DrawContext& context);
    void AfterWorldDraw(DrawContext& context) override { Draw(context); }

    // Registration: the manager takes ownership.
    /// Into the main (or late) list before the first emitter of its layer; a layer-27 emitter with
    /// no namesake goes first in the main list; otherwise last.
    void AddEmitter(bool main, SpecialEffectsBaseEmitter_G* emitter);
    void AddTrailEmitter(SpecialEffectsEmitter_G<SpecialEffectsRibbonTrail_G>* emitter);
    void AddTank(SpecialEffectsTank_G* tank);
    void AddMesh(SpecialEffectsMesh_G* mesh);
    void AddProjection(SpecialEffectsProjection_G* projection);
    /// Deletes and unlists the first equal entry; nothing when it is absent.
    void RemoveTank(SpecialEffectsTank_G* tank);
    void RemoveMesh(SpecialEffectsMesh_G* mesh);
    void RemoveProjection(SpecialEffectsProjection_G* projection);
    /// The emitter and tank lists keep no spare room: the module calls it when a level starts and
    /// ends.
    void CompactLists();
    /// Keeps a finished ribbon-trail record as persistent geometry in the pages under a new id;
    /// false (nothing kept, one log line) when it has more than 2046 vertices.
    bool RegisterGeometry(SpecialEffectsRibbonTrail_G& record);
    void UnregisterGeometry(SpecialEffectsRibbonTrail_G& record);
    /// The effect material table: an empty table becomes the game's 51 entries, and on the first
    /// call the named entries are looked up in the loaded material libraries, once per manager.
    FxMaterialTable& GetFxTable();
    /// Gives the renderer the material of table entry index; false, changing nothing, when it does
    /// not resolve.
    bool SelectFxMaterial(int32_t index, Renderer_Z& renderer);
    /// Packet 9: the effect clock and the effect parameters the vertex programs read.
    void QueueFxConstants();
    /// Packet 14 (when the view has its own light and the world its sun): register 0 = 1; 1 to 3
    /// the sun's direction, second and first vector; 4 to 6 the view light's direction, first and
    /// second vector; world coordinates. The identity world matrix in every case.
    void QueueViewConstants(const DrawContext& view);

    // Stream building, for the emitters' Draw.
    /// Makes room for n (at most 8192) vertices in the current stream-A (B) buffer and returns
    /// where they go; null when the renderer gave no buffer.
    FxQuadVertex* ReserveQuadVertices(int32_t n);
    FxTrailVertex* ReserveStripVertices(int32_t n);
    void AddQuadRecord(int32_t n, int32_t layer, int32_t material, float depth);
    void AddStripRecord(int32_t n, int32_t layer, int32_t material, float depth);
    void AddTrackStripRecord(int32_t n, int32_t layer, int32_t material);
    void AddProjectionQuadRecord(int32_t layer, int32_t material);
    /// Sprites of the first 1024 particles (sorted far to near with draw flag 8).
    void AppendParticles(const SpecialEffectsParticle_G* particles, int32_t count, int32_t layer, int32_t material,
                         uint32_t drawFlags);
    void AppendQuads(const SpecialEffectsQuad_G* quads, int32_t count, int32_t layer, int32_t material);
    /// Ribbons joined into strips of at most 8192 vertices; a ribbon of 8192 or more is cut
    /// (one log line).
    void AppendRibbons(const SpecialEffectsRibbon_G* ribbons, int32_t count, int32_t layer, int32_t material,
                       uint32_t ribbonFlags);
    void AppendRibbonTrails(const SpecialEffectsRibbonTrail_G* trails, int32_t count, int32_t layer,
                            int32_t material);
    /// Takes a particle handed over at its birth: counts it and gives it to the particle drawer
    /// (FXParticlesDraw_G, through its handle), which writes it once into a batch of its own.
    void HandOverParticle(const SpecialEffectsParticle_G& particle, const SpecialEffectsBaseEmitter_G& emitter);

    /// One track record in set B per run of back-to-back ranges of every page (the first fill's
    /// step, open for tools that show the pages).
    void BuildPageStrips();

    const FxFrameContext& CurrentContext() const { return frameContexts[frameSlot]; }
    FxFrameContext& CurrentContext() { return frameContexts[frameSlot]; }

    Mat4x4 cameraMatrix = Mat4x4::Identity();
    Mat4x4 cameraInverse = Mat4x4::Identity();
    Vec3f cameraUp{0.0f, 1.0f, 0.0f};
    Vec3f cameraRight{1.0f, 0.0f, 0.0f};
    Vec3f cameraForward{0.0f, 0.0f, 1.0f};
    std::vector<FxGeometryPage> geometryPages;
    float fxClock = 0.0f;
    int32_t quadRecordCount = 0;
    int32_t trackRecordCount = 0;
    int32_t firstRecordCount = 0;
    int32_t lateRecordCount = 0;
    int32_t quadIndexCount = kQuadIndexCount;
    IndexBuffer_Z* quadIndexBuffer = nullptr;
    DynArray_Z<PrimitiveRecord, 8> splitRecords;
    DynArray_Z<FxDrawRecord, 8> setA[3];
    DynArray_Z<FxDrawRecord, 8> setB[3];
    DynArray_Z<FxDrawRecord, 8> setC[3];
    std::unique_ptr<FxFrameContext[]> frameContexts;
    int32_t frameSlot = 0;
    uint8_t* streamAWrite = nullptr;
    uint8_t* streamBWrite = nullptr;
    uint8_t updated = 0;
    DynArray_Z<SpecialEffectsBaseEmitter_G*, 8> emitters;
    DynArray_Z<SpecialEffectsEmitter_G<SpecialEffectsRibbonTrail_G>*, 8> trailEmitters;
    DynArray_Z<SpecialEffectsBaseEmitter_G*, 8> lateEmitters;
    DynArray_Z<SpecialEffectsTank_G*, 8> tanks;
    DynArray_Z<SpecialEffectsMesh_G*, 8> meshes;
    DynArray_Z<SpecialEffectsProjection_G*, 8> projections;
    Renderer_Z* viewRenderer = nullptr;
    uint8_t viewportPassEnabled = 1;
    uint8_t drawEnabled = 1;
    int32_t nextGeometryId = 0;
    DynArray_Z<int32_t, 8> geometryIds;
    /// The effect material table (entries by index).
    FxMaterialTable fxMaterials;
    uint8_t fxTableResolved = 0;
    /// The view position the particle sort measures from while a view is drawn.
    Vec3f viewPosition;
    /// Particles handed over for the shared pool since the manager was made.
    int32_t handedOverCount = 0;

private:
    void CreateBuffers(Renderer_Z& renderer);
    void UpdateEmitterList(DynArray_Z<SpecialEffectsBaseEmitter_G*, 8>& list, float dt);
    void UpdateTrailEmitters(float dt);
    void SortEmitters();
    void BeginFrameSlot();
    void FirstFill();
    void SecondFill();
    void UnlockFrameBuffers();
    void AppendTanks();
    void AppendProjection(const SpecialEffectsProjection_G& projection);
    bool PlaceGeometry(const SpecialEffectsRibbonTrail_G& record);
    void DrawSelfDrawnTanks(Renderer_Z& renderer);
    void SubmitRecords(Renderer_Z& renderer, const FxDrawRecord* records, int32_t count, bool depthKeys,
                       bool stateFlags, bool skipUnresolved);
    FxStreamBuffer* ReserveStream(DynArray_Z<FxStreamBuffer, 8>& stream, int32_t& used, int32_t& written,
                                  int32_t n, uint32_t bytes, uint8_t*& write);
    void WriteRibbons(FxQuadVertex* out, const SpecialEffectsRibbon_G* ribbons, int32_t first, int32_t last,
                      uint32_t ribbonFlags);

    Renderer_Z* renderer = nullptr;
};

/// The ribbon vertex count of a run of ribbons joined into one strip: the sum over the ribbons of
/// two or more points of 2 x points + 2, minus 2 (0 at least).
int32_t RibbonVertexCount(const SpecialEffectsRibbon_G* ribbons, int32_t count);
