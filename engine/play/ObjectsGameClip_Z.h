#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Plane.h"
#include "engine/maths/Sphere.h"
#include "engine/maths/Vec3f.h"
#include "engine/play/ObjectGame_Z.h"

#include <cstdint>

class ABC_ScriptManager;
class Agent_Z;
class Node_Z;
class Object_Z;
class ObjectsGame_Z;

/// The clipped object lists of one game: each frame it decides which of the game's agents may
/// run, putting to sleep those far from every camera of the game's viewports or seen by none and
/// waking them when a camera comes near or sees them; it gives agents to spawned trees that come
/// near the first camera and takes them back when it moves away. The heavy passes handle one
/// eighth of their entries per frame. One per game, made by the game's Init; group 15. Main
/// thread; distances in world units, compared squared.
class ObjectsGameClip_Z : public ObjectGame_Z {
public:
    /// Node flag set by the drawing code on the nodes it drew in the last frame.
    static constexpr uint32_t kNodeDrawn = 0x2000000;
    /// Agent flag values: never clipped; not clipped; never given back.
    static constexpr uint32_t kAgentNeverClipped = 0x4;
    static constexpr uint32_t kAgentNotClipped = 0x60000;
    static constexpr uint32_t kAgentKept = 0x100000;
    /// Squared reach of a spawned tree from the first camera, and the reach of particle trees
    /// (object type 18) and of the others; the give-back distance is 5 units further.
    static constexpr float kTreeReachSq = 1000000.0f;
    static constexpr float kParticleTreeReach = 1000.0f;
    static constexpr float kTreeReach = 200.0f;
    static constexpr float kReleaseMargin = 5.0f;
    static constexpr int32_t kPhases = 8;

    /// A camera of one of the game's viewports, as a frame's passes see it.
    struct CameraRecord {
        Plane planes[6];
        Vec3f position;
        float lodFactor = 1.0f;
    };

    /// Group 15; phase 0.
    void Init() override;
    void Update(float dt) override;

    /// False when the sphere lies wholly outside one of the six planes (normal . centre -
    /// distance < -radius).
    static bool SphereInFrustum(const Plane (&planes)[6], const Sphere& sphere);

    void SetObjectsGame(Handle_Z lists) { objectsGame = lists; }
    Handle_Z GetObjectsGame() const { return objectsGame; }
    int32_t GetPhase() const { return phase; }
    int32_t GetCameraCount() const { return cameraCount; }

private:
    void GatherCameras();
    void ClipMovingObjects(ObjectsGame_Z& lists);
    void ClipAnimatedNodes(ObjectsGame_Z& lists);
    void SpawnDormantTrees(ObjectsGame_Z& lists);
    void ReleaseLiveTrees(ObjectsGame_Z& lists);
    void ClipDrawnAgents(ObjectsGame_Z& lists);
    /// The object's fade for camera c at distance (not squared).
    float FadeFor(const Object_Z& object, const Node_Z& node, int32_t camera, float distance) const;

    int32_t phase = 0;
    Handle_Z objectsGame;
    CameraRecord cameras[4];
    int32_t cameraCount = 0;
};
