#pragma once

#include "engine/maths/Mat4x4.h"
#include "engine/maths/Sphere.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/render/DrawInfo.h"
#include "engine/render/Float4.h"
#include "engine/render/LightRecord.h"

#include <cstdint>

class BaseObject_Z;
class Camera_Z;
class Node_Z;
class Viewport_Z;
struct ViewVolume;

/// The work record that the renderer prepares for each viewport it draws and hands to the
/// viewport's world draw and to the debug-draw hooks. Lives on the stack for one viewport.
/// Matrices transform row vectors; view space looks down +z.
class DrawContext {
public:
    /// Viewport flag bits that choose the world's passes.
    static constexpr uint32_t kViewportShadows = 0x20000;
    static constexpr uint32_t kViewportEnvironmentCube = 0x40000;
    static constexpr uint32_t kViewportLightBuffer = 0x80000;

    /// Pass flag bits read by the visibility pass.
    static constexpr uint32_t kPassNoObjectLights = 0x001;
    static constexpr uint32_t kPassNoDrawnMark = 0x004;
    static constexpr uint32_t kPassNoDefaultLight = 0x008;
    static constexpr uint32_t kPassShadow = 0x100;
    static constexpr uint32_t kPassCube = 0x200;
    /// The pass flags of a shadow cascade and of an environment cube face.
    static constexpr uint32_t kShadowCascadePass = 0x1E7;
    static constexpr uint32_t kCubeFacePass = 0x247;

    static constexpr int32_t kMaxPointLights = 64;
    static constexpr int32_t kMaxOccluders = 64;
    static constexpr int32_t kMaxSelectedLights = 3;

    float frameTime = 0.0f;             ///< seconds
    float farDrawDistance = 0.0f;       ///< the renderer's second draw distance
    float drawDistance = 0.0f;
    float minLodLevel = 1.0f;
    float maxLodLevel = 8.0f;
    float lodFarDistance = -1.0f;       ///< -1: the camera's far distance
    int32_t viewportIndex = -1;
    int32_t reserved[2] = {-1, -1};
    uint8_t frameListIndex = 0;
    /// Which of the back end's two packet banks this frame's packets go to (0 or 1): data that
    /// packets copy from is kept twice, so the frame being built never writes what the frame
    /// being executed still reads.
    uint8_t packetFrameIndex = 0;
    /// The number of a numbered pass (shadow slices, cube faces) below 4; 4 and above for the
    /// passes without a number. Parts of a skeleton hide themselves per numbered pass.
    int32_t passNumber = 4;

    /// The viewport drawn, its flags and the two counters of its world (views drawing the world
    /// and the first of them).
    Viewport_Z* viewport = nullptr;
    uint32_t viewportFlags = 0;
    int32_t viewCount = 1;
    int32_t firstView = 0;
    /// The camera object and the node it hangs on.
    Camera_Z* camera = nullptr;
    Node_Z* cameraNode = nullptr;
    /// The camera position (x, y, z, 1) that distances and fades are measured from.
    Float4 cameraPosition{0.0f, 0.0f, 0.0f, 1.0f};
    /// Pass flags of the pass being drawn (kPass bits).
    uint32_t passFlags = 0;

    Mat4x4 viewMatrix = Mat4x4::Identity();
    /// The view volume whose frustum the objects' own visibility tests use; null when the
    /// drawer gives none (such tests then see nothing).
    const ViewVolume* view = nullptr;
    /// The object being drawn: its world-view matrix, view-space sphere, clip bits (bit 0 the
    /// near plane, bit 1 another plane) and node.
    Mat4x4 worldViewMatrix = Mat4x4::Identity();
    Sphere viewSphere;
    uint32_t clipBits = 0;
    Node_Z* currentNode = nullptr;

    /// Lights: the sun, the sky and a third light slot; the two lights selected for the object
    /// being drawn and the fallback for the second; the object's light weight.
    BaseObject_Z* lightObject = nullptr;
    BaseObject_Z* skyLight = nullptr;
    BaseObject_Z* thirdLight = nullptr;
    BaseObject_Z* lightSelection[2] = {nullptr, nullptr};
    BaseObject_Z* fallbackLight = nullptr;
    float lightWeight = 1.0f;
    /// The light and fog data of the node being drawn (warp drawing).
    BaseObject_Z* lightData = nullptr;
    BaseObject_Z* fogData = nullptr;
    /// The light environment of the node being drawn, set with its lights; without one the
    /// objects keep the frame's default light packet.
    LightEnvironment lightEnvironment;
    uint8_t hasLightEnvironment = 0;

    /// Lights collected for the view (SetupOmniForMesh), the entries of the object being drawn
    /// (GatherMeshLights) and the ones selected for it (indices into meshLights), and the light
    /// flags of every group lit so far.
    LightRecord pointLights[kMaxPointLights];
    int32_t pointLightCount = 0;
    MeshLightEntry meshLights[kMaxPointLights];
    int32_t meshLightCount = 0;
    int32_t selectedLights[kMaxSelectedLights] = {};
    int32_t selectedLightCount = 0;
    uint32_t litGroups = 0;
    /// A second transform that light positions and directions go through when it is in use.
    Mat4x4 secondTransform = Mat4x4::Identity();
    uint8_t useSecondTransform = 0;
    /// The object being drawn as the light gathering sees it: the inverse of its node's world
    /// matrix, the node's rotation and scale, the object's flags and its material's excluded
    /// light groups.
    Mat4x4 objectInverseWorld = Mat4x4::Identity();
    Quat objectRotation;
    float objectScale = 1.0f;
    uint32_t objectFlags = 0;
    uint32_t excludedGroups = 0;
    /// Set while the lights of the object being drawn still have to be chosen.
    uint8_t pendingLight = 0;
    /// Set while the object being drawn still has to be queued (warp drawing).
    uint8_t pendingDraw = 0;

    /// Occluder nodes set up by the visibility collection.
    Node_Z* occluders[kMaxOccluders] = {};
    int32_t occluderCount = 0;

    /// The object's distance as two precomputed terms whose sum the draw uses, unless bit 7 of
    /// the distance flag byte asks for the exact distance from the camera position.
    static constexpr uint8_t kExactDistance = 0x80;
    float distanceTerms[2] = {0.0f, 0.0f};
    uint8_t distanceFlags = 0;
    /// Mode word: bit 9 draws the nodes that accept it (node flag bit 29) with the override
    /// material.
    static constexpr uint32_t kModeOverrideMaterial = 0x200;
    uint32_t modeWord = 0;
    /// The system data's override material, and the node whose object stands in for a mesh whose
    /// payload is absent (drawn with the display flag kDisplayPlaceholders), as the world draw
    /// hands them down from the system data.
    Handle_Z overrideMaterial;
    Handle_Z placeholderNode;

    /// The condition bits of the view (bit b is bit b & 31 of word b >> 5; words past the count
    /// read as clear), which hide the surface patches whose every listed bit is set; none when null.
    const uint32_t* conditionBits = nullptr;
    uint32_t conditionWordCount = 0;
    /// 1: a surface patch whose sphere crosses a side plane is tested again by its oriented box.
    uint8_t boxTestMode = 0;

    /// Level-of-detail and fade values of the object being drawn: the distance scale of the
    /// fades, the opacity the draws write and the level-of-detail level chosen.
    float lodFactor = 1.0f;
    float drawAlpha = 1.0f;
    int32_t lodLevel = 0;
    /// The scales of the level-of-detail choice: object sizes are multiplied by sizeScale, and a
    /// level's distance by levelScale (larger values keep the finer levels farther out).
    float sizeScale = 1.0f;
    float levelScale = 1.0f;
    /// A per-object word of the draw, which level-of-detail data with flag 0x200 clears before
    /// its level is chosen.
    uint32_t objectWord = 0;
};
