#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Sphere.h"
#include "engine/maths/Vec3f.h"
#include "engine/scene/HandleList.h"
#include "engine/scene/NodeWorld.h"
#include "engine/scene/OccludedSeadHandle_Z.h"
#include "engine/scene/ResourceObject_Z.h"
#include "engine/scene/ShadowFit.h"
#include "engine/world/WorldDrawState.h"
#include "engine/world/WorldResources_Z.h"

#include <cstdint>
#include <memory>

class DrawContext;
class Node_Z;
class Renderer_Z;
struct CameraZoneHit;

/// One playable place carried by a level's big file: the root of its node tree, its world-wide
/// resources, its display and collision grids and the handle lists that name its objects by role.
/// Created by the big-file loader; registers in the world manager at Finalize, whose slot index is
/// the world index its nodes carry. Owned by the class manager; main thread; dt in seconds.
class World_Z : public ResourceObject_Z, public NodeWorld {
public:
    static constexpr uint32_t kRootLightsDirty = 0x20;
    static constexpr uint32_t kRootFinalizeFlags = 0x120;
    static constexpr uint32_t kCameraNodeFlags = 0x30000;
    static constexpr uint32_t kTrackedNodeFlags = 0x20800;
    static constexpr int16_t kNoWorldIndex = -1;
    /// Bit of flags: the world's scene is not drawn (its debug lists still are).
    static constexpr uint32_t kFlagHidden = 0x1;

    World_Z();
    /// Takes the root tree out of the grids, then frees every list, buffer and grid.
    ~World_Z() override;

    /// Reads the payload: resources block, both grids, six lists, an ignored word and list9.
    /// False, with a ">?" log line and the world unchanged, when anything runs past the payload.
    bool Load(ByteReader& cursor) override;
    /// The resources block, the grids' node keys, then every stored list's keys.
    void LinkHandles() override;
    void PostLink() override;
    /// Registers in the world manager, tracks the flagged nodes and sets up the root.
    void Finalize() override;
    bool Mark() override;

    // NodeWorld.
    int16_t GetWorldIndex() const override { return worldIndex; }
    SeadHandle_Z* GetDisplayGrid() override { return objectGrid.get(); }
    SeadHandle_Z* GetCollisionGrid() override { return collisionGrid.get(); }
    /// Takes the node out of the grids and of cameraNodes and trackedNodes.
    void RemoveNode(Node_Z& node) override;
    void AddTrackedNode(Node_Z& node) override;

    /// A node of the root tree with that key, else the first object of objects with it, else null.
    Handle_Z FindObjectByKey(NameKey_Z key) const;
    /// The sun light of the world's generated terrain, or the system data's DefaultSunLight.
    static Handle_Z GetWorldSunLight(const World_Z* world);
    void Activate();
    void Deactivate();
    void Reset() override;
    void Update(float dt);
    /// Only while the root's flag 0x20 is set; clears it.
    void RefreshNodeLights(bool useDefault);
    /// Takes the node out of the grids and keeps it as a camera node.
    void AddCameraNode(Handle_Z node);
    /// Keeps the node as a tracked node, re-inserted into the collision grid only; nothing when
    /// it already is one.
    void AddTrackedNode(Handle_Z node);
    /// Removes the handle from cameraNodes and trackedNodes; true when it was in either.
    bool RemoveNode(Handle_Z node);
    /// Asks the zones of zoneNodes, last first (only position zoneIndex when it is 0 or more), for
    /// the camera records under the point; the first that answers fills hit.
    bool FindZoneHit(const Vec3f& point, CameraZoneHit& hit, int32_t zoneIndex) const;
    /// The object on the last zone node and its local bounding sphere; null when there is none.
    Handle_Z GetLastZone(Sphere& sphere) const;
    /// The root tree's nodes that carry that very object.
    int32_t FindNodesOfObject(HandleList& out, Handle_Z object) const;
    /// The distinct omni lights on the root tree's nodes.
    int32_t CollectOmniLights(HandleList& out) const;
    int32_t CollectNodes(HandleList& out) const;
    int32_t CollectNodesByType(HandleList& out, uint16_t type) const;
    int32_t CollectNodesByFlags(HandleList& out, uint32_t required, uint32_t excluded) const;

    /// Manipulators that live and die with the world's activity.
    void AddManipulator(Handle_Z manipulator);
    /// Written by the world manager when the world enters its slot.
    void SetWorldIndex(int16_t index) { worldIndex = index; }
    /// Gives up the world index: the root tree leaves the grids and carries no world any more.
    void LeaveSlot();
    bool AreGridsActive() const { return gridsActive != 0; }

    // Drawing, once per viewport and frame (World_Z_Draw.cpp, World_Z_Shadows.cpp, World_Z_Cube.cpp).
    /// The world's draw for the viewport's draw context: the environment, the lighting, the
    /// render core unless hidden, then the debug lists.
    void Draw(DrawContext& context);
    /// Collects the visible candidates, then runs the passes the renderer's settings choose.
    void Render(DrawContext& context);
    /// The visibility and draw pass of the frame visible list and the world's camera and tracked
    /// nodes, for the pass flags of the context.
    void DrawScene(DrawContext& context);
    /// Redraws cascade 0 and one of cascades 1 to 3 (all four on the first frame or when forced)
    /// into the shadow atlas and re-refers every cascade's lookup matrix to the camera.
    void RenderShadowCascades(DrawContext& context);
    /// The orthographic box fit of a cascade; writes the light view into the context and camera.
    ShadowFit FitShadowOrtho(DrawContext& context, const ShadowFitInput& input);
    /// The light-space perspective fit; the orthographic fit when the light is within about 25.8
    /// degrees of the view axis.
    ShadowFit FitShadowPerspective(DrawContext& context, const ShadowFitInput& input);
    /// Redraws one face of the environment cube (all six when forced) with the terrain only.
    void RenderEnvironmentCube(DrawContext& context);
    /// The scene pass reading the shadow atlas through the camera-relative shadow matrices.
    void DrawShadowedScene(DrawContext& context);
    /// Shows the six cube faces as 100-pixel squares in the top-left corner.
    void DrawCubeFaceOverlay();
    /// Empties the debug-primitive lists; the renderer calls it at the end of every frame.
    void ClearDebugLists() { drawState.ClearDebugLists(); }
    Node_Z* GetRoot() const;

    uint32_t flags = 0;
    int32_t viewCount = 0;
    int32_t firstView = -1;
    WorldResources_Z resources;
    HandleList objects;
    /// The world's node animations, advanced and evaluated every frame (World_AdvanceNodeAnims).
    HandleList nodeAnims;
    HandleList cameraNodes;
    HandleList trackedNodes;
    HandleList runtimeList;
    HandleList list9;
    HandleList manipulators;
    HandleList zoneNodes;
    HandleList zoneObjects;
    HandleList list6;
    HandleList list7;
    HandleList graphs;
    DynArray_Z<Handle_Z, 32> frameList;
    /// What the draw keeps between frames: shadow packets, counters and debug lists.
    WorldDrawState drawState;

private:
    std::unique_ptr<OccludedSeadHandle_Z> objectGrid;
    std::unique_ptr<SeadHandle_Z> collisionGrid;
    uint8_t gridsActive = 0;
    int16_t worldIndex = kNoWorldIndex;

    void LeaveGrids();

    void DrawEnvironment(DrawContext& context);
    void SetUpLighting(DrawContext& context);
    void DrawDebugLists(DrawContext& context);
    void RunMainPasses(DrawContext& context, Renderer_Z& renderer);
    void RenderCascade(DrawContext& context, Renderer_Z& renderer, int32_t cascade, const Vec3f (&basis)[3],
                       int32_t& passCounter);
    void DrawCubeFace(DrawContext& context, Renderer_Z& renderer, int32_t face, int32_t& passCounter);
    void RestoreCamera(DrawContext& context, Renderer_Z& renderer);
};
