#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/maths/Vec3f.h"
#include "engine/play/ObjectGame_Z.h"

#include <cstdint>

class NodeWorld;

/// One kind of ground prop: its library object, the ground code (the value of the two ground bits
/// 0x3000000 of a surface) on which it grows, the mask of those bits and its pooled instances.
struct ProGroundKind {
    const char* name;
    int32_t groundCode;
    int32_t mask;
    int32_t instances;
};

/// The ground-prop table, ended by a row with a null name.
inline constexpr ProGroundKind kProGroundKinds[] = {
    {"PROCEDURAL_1", 0x1000000, 0x3000000, 128},
    {"PROCEDURAL_2", 0x2000000, 0x3000000, 128},
    {"PROCEDURAL_3", 0x3000000, 0x3000000, 128},
    {nullptr, 0, 0, 0},
};

/// What the props follow: the camera's position, the inward normals of the four side planes of its
/// view volume and the volume's box on the ground plane.
struct ProGroundView {
    Vec3f camera;
    Vec3f sideNormals[4];
    float minX = 0.0f;
    float minZ = 0.0f;
    float maxX = 0.0f;
    float maxZ = 0.0f;
};

/// Where one lattice point's prop stands inside its 4 m square and how it is turned: three
/// 4-bit fields of the point's hash.
struct ProGroundJitter {
    int32_t jx = 0;
    int32_t jz = 0;
    int32_t yawStep = 0;
};

/// Dresses the ground near the camera with small props of three kinds, on the surfaces whose ground
/// bits ask for them: a fixed pool of hidden instances per kind, placed each frame on a jittered 4 m
/// lattice within 28 m of the camera and inside its view, faded out from 21 m to 28 m and given back
/// to the pool when they leave the radius or the view. A lattice point always gets the same jitter,
/// heading and kind. One per game world, made by class name by the game module; the pooled instances
/// belong to the game. Main thread; metres.
class ProGroundMgr_G : public ObjectGame_Z {
public:
    static constexpr float kReach = 28.0f;
    static constexpr float kReachSq = 784.0f;
    static constexpr float kFadeStart = 21.0f;
    static constexpr float kFadeRate = 0.14285715f;
    /// How far behind a side plane of the view a prop may stand.
    static constexpr float kSideMargin = -2.0f;
    static constexpr float kLattice = 4.0f;
    static constexpr int32_t kCacheSide = 16;
    static constexpr int32_t kGroundBits = 0x3000000;
    static constexpr float kNoPoint = -100000.0f;
    /// Sixteen steps of 6.28 / 15 about the up axis.
    static constexpr float kYawStep = 0.4186667f;
    static constexpr float kMinNormalY = 0.5f;
    static constexpr float kProbeRise = 20.0f;
    static constexpr float kProbeLength = 40.0f;
    static constexpr float kCornerOffset = 0.8f;
    static constexpr float kCornerRise = 1.0f;
    static constexpr float kCornerLength = 1.5656f;
    /// A corner may lie about 5 degrees below the ground plane of the centre.
    static constexpr float kCornerSlack = 0.087f;
    static constexpr float kBoxWiden = 0.25f;
    /// Agent flag bits of a shown (awake) and of a pooled (asleep) prop.
    static constexpr uint32_t kAgentAwake = 0x20000;
    static constexpr uint32_t kAgentAsleep = 0x40000;

    /// One pooled instance and where it stands.
    struct Prop {
        Handle_Z agent;
        Handle_Z node;
        int32_t groundCode = 0;
        NameKey_Z nameKey = 0;
        Vec3f position;
        uint8_t active = 0;
    };
    /// The last probe of one lattice point: the exact jittered point, the ground found there and
    /// whether a prop stands there or may not.
    struct GroundSlot {
        float x = kNoPoint;
        float y = 0.0f;
        float z = kNoPoint;
        Vec3f normal;
        int32_t surface = 0;
        int32_t groundCode = 0;
        uint8_t occupied = 0;
        uint8_t rejected = 0;
    };

    ~ProGroundMgr_G() override;
    /// As every game manager; in update group 10; every ground slot matches no point.
    void Init() override;
    /// Stores the game, then makes the pool, once: every instance of every kind.
    void SetGame(const Handle_Z* gameHandle) override;
    void Reinit() override {}
    /// The camera of the manager's viewport and the game's world, then UpdateView.
    void Update(float dt) override;

    /// Spawns one instance of the library object (an "AnimatedAgent_Z") in the game and adopts
    /// it; false when nothing results.
    bool CreatePooledProp(NameKey_Z nameKey, int32_t groundCode);
    /// Takes an agent with its node into the pool: recorded, hidden and asleep, and its node in the
    /// world's tracked nodes when it has a world.
    void AdoptProp(Handle_Z agent, NameKey_Z nameKey, int32_t groundCode);
    /// One frame over the view: retires or fades the active props, then places pooled ones on the
    /// lattice points around the camera that the world's ground accepts. Nothing without records.
    void UpdateView(const ProGroundView& view, NodeWorld* world);
    /// True when no prop may stand at p (x and z): rejected, or already occupied. Probes the
    /// ground under p only when p is not the point its slot remembers.
    bool ProbeGround(NodeWorld& world, const Vec3f& p);

    /// clamp(1 - (d - 21) / 7, 0, 1) for the squared distance d².
    static float Opacity(float distanceSq);
    /// The hash of the lattice point (x, z), in wrapping 32-bit arithmetic, cut into its fields.
    static ProGroundJitter JitterAt(float x, float z);
    /// The slot of the point: x / 4 and z / 4 rounded half away from zero, each taken modulo 16.
    GroundSlot& SlotOf(float x, float z);
    /// 4 × floor(v / 4) as the lattice bounds take it.
    static float LatticeFloor(float v);

    const DynArray_Z<Prop>& Props() const { return props; }
    int32_t ActiveCount() const;
    const Vec3f& GetCameraPosition() const { return cameraPosition; }

private:
    bool InView(const ProGroundView& view, const Vec3f& p, float& distanceSq) const;
    void Retire(Prop& prop);
    void Place(Prop& prop, const GroundSlot& slot, const Vec3f& p, int32_t yawStep, float distanceSq,
               NodeWorld* world);
    /// The first pooled record of the ground code, or null.
    Prop* FreeProp(int32_t groundCode);

    DynArray_Z<Prop> props;
    Vec3f cameraPosition;
    GroundSlot cache[kCacheSide][kCacheSide];
};
