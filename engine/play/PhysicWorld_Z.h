#pragma once

#include "engine/maths/Vec3f.h"
#include "engine/collision/BoxBoxContacts.h"
#include "engine/collision/BoxTriangleContacts.h"
#include "engine/collision/GroupGrid.h"
#include "engine/play/ObjectGame_Z.h"
#include "engine/physics/BodyRegistry.h"
#include "engine/physics/GroupContactGenerator.h"
#include "engine/scene/GroupEnvironment.h"
#include "engine/scene/SeadQuery.h"

#include <cstdint>
#include <vector>

class GenWorld_Z;
class PhysicObj_Z;

/// Bodies whose grouping spheres touch, solved together; the whole group sleeps or wakes.
struct ContactGroup {
    std::vector<PhysicObj_Z*> members;   ///< newest first
    Vec3f centre;
    float radius = 0.0f;
    uint8_t inUse = 0;
    uint8_t changed = 0;
    uint8_t boundsDirty = 0;
    uint8_t asleep = 0;
    uint8_t inGrid = 0;
    Vec3f gridMin;   ///< the box the group was entered with
    Vec3f gridMax;
};

/// The one physics world of a game: the registered rigid bodies, gathered into contact groups
/// that are integrated each on their own once a frame; a group whose bodies have all been quiet
/// for two seconds sleeps and is re-examined four times a second near the focus point. The
/// solver's frame scratch is one block reserved at the first update. Created by the game under
/// the class name "PhysicWorld_Z"; main thread; seconds.
class PhysicWorld_Z : public ObjectGame_Z, public GroupContactGenerator, public BodyRegistry {
public:
    static constexpr uint32_t kNodeMovedByOthers = 0x200;
    static constexpr float kResolveInterval = 0.25f;
    static constexpr float kFocusReach = 20.0f;
    static constexpr size_t kScratchAreas[4] = {1024, 4096, 101376, 262144};
    static constexpr size_t kScratchBytes = 368640;

    void Reinit() override;
    /// The frame: paused bodies hear UpdatePaused; otherwise one step of at least 0.001 s.
    void Update(float dt) override;
    virtual bool IsEnabled() { return true; }

    void RegisterBody(PhysicObj_Z& body) override;
    void UnregisterBody(PhysicObj_Z& body) override;
    void SetFocusPoint(const Vec3f& point);
    void ClearFocusPoint() { focusValid = 0; }
    bool GetFocusPoint(Vec3f& out) const;

    void Step(float dt);
    void SolveGroup(ContactGroup& group, float dt);
    void AssignGroup(PhysicObj_Z& body);
    void RemoveFromGroup(PhysicObj_Z& body);
    void MergeGroups();

    /// Empties the environment lists and gathers the static geometry within the sphere around a
    /// group from the objects of the world's spatial grid (the nodes of the world's own bodies
    /// left out); true when any list holds an element. A world made for a sandbox or a test
    /// fills the lists here.
    virtual bool GatherGroupEnvironment(const Vec3f& centre, float radius);
    /// The generated world the bodies move in (null: none): its terrain triangles join every
    /// group's environment and its ground answers the narrow phase's ground contacts.
    void SetGeneratedWorld(GenWorld_Z* world) { generatedWorld = world; }
    GenWorld_Z* GetGeneratedWorld() const { return generatedWorld; }
    GroupEnvironment& GetEnvironment() { return environment; }
    /// Environment and broad phase of a group (the group's contact set-up).
    void PrepareGroupContacts(PhysicObj_Z* const* bodies, int32_t count) override;
    /// The narrow phase of a group: every body's list emptied and refilled, then reduced.
    void GenerateGroupContacts(PhysicObj_Z* const* bodies, int32_t count, bool reduce) override;

    /// Places a vortex (up, flags 0x209) for this update and the next and wakes the bodies it
    /// reaches; a radius of 0 or less is refused with a log line (false).
    bool AddVortex(const Vec3f& centre, float strength, float radius);
    /// Whether some field reaches the sphere.
    bool AnyFieldNear(const Vec3f& point, float radius) const;
    void CollectFieldsNear(const Vec3f& point, float radius, std::vector<int32_t>& out) const;
    /// The field force on a body at position from its collected fields (the last acting field
    /// decides), applied at position; false when none acts.
    bool EvaluateFields(const Vec3f& position, float bodyRadius, const std::vector<int32_t>& indices, Vec3f& force,
                        uint32_t& flags) const;
    /// The magnitude of the strongest field pushing the body (0 when none): a field counts within
    /// its radius + the body's radius + 1, fading with the square of the distance past the body.
    /// A body pushed harder than 1 does not sleep.
    float StrongestField(const PhysicObj_Z& body) const;
    /// Ages the fields: each lives until the end of the first update after its creation.
    void UpdateFields(float dt);
    const std::vector<ForceField>& GetFields() const { return fields; }

    const std::vector<PhysicObj_Z*>& GetBodies() const { return bodies; }
    ContactGroup* GroupOf(const PhysicObj_Z& body);
    float GetTotalTime() const { return totalTime; }
    int32_t GetBodiesFinished() const { return bodiesFinished; }
    /// Start of scratch area i (0 to 3) of the current update.
    uint8_t* GetScratchArea(int32_t i) const { return scratchAreas[i]; }
    /// The clippers' workspaces; both write their points to the second scratch area and their
    /// depths to the first (room for 256 each), valid from the first update on.
    BoxBoxWorkspace& GetBoxBoxWorkspace() { return boxBoxWork; }
    BoxTriangleWorkspace& GetBoxTriangleWorkspace() { return boxTriangleWork; }
    /// The contact solver's 256 × 256 float matrix: the fourth scratch area.
    float* GetSolverMatrix() const { return reinterpret_cast<float*>(scratchAreas[3]); }

private:
    /// Reserves the frame scratch once and points the workspaces into it.
    void EnsureScratch();
    void TakePose(PhysicObj_Z& body);
    void PrepareBody(PhysicObj_Z& body, bool assign);
    void RefreshBounds(ContactGroup& group);
    void JoinGroup(int32_t index, PhysicObj_Z& body, bool gridWork);
    /// A group is in the grid only while it has members and its radius is below 200.
    void GridIn(int32_t index);
    void GridOut(int32_t index);
    /// The groups of the grid near the sphere, ascending, each once.
    int32_t GridCandidates(const Vec3f& centre, float radius, int32_t* out) const;
    int32_t NewGroup();
    void FreeEmptyGroups();
    /// Hands the objects of the bodies that ask for it back to the game's pool.
    void ReleaseRequestedBodies();
    bool MembersTouch(const ContactGroup& a, const ContactGroup& b) const;

    std::vector<PhysicObj_Z*> bodies;   ///< newest first: the stepping order
    std::vector<int32_t> bodySlots;     ///< each body's round-robin slot, 1-based
    std::vector<ContactGroup> groups;
    GroupGrid grid;
    std::vector<int32_t> groupOrder;    ///< indices into groups, newest first
    std::vector<PhysicObj_Z*> pending;
    std::vector<uint8_t> scratch;
    uint8_t* scratchAreas[4] = {};
    BoxBoxWorkspace boxBoxWork;
    BoxTriangleWorkspace boxTriangleWork;
    GroupEnvironment environment;
    std::vector<SeadResult> gatherResults;
    GenWorld_Z* generatedWorld = nullptr;
    std::vector<ForceField> fields;
    Vec3f focusPoint;
    uint8_t focusValid = 0;
    int32_t bodiesFinished = 0;
    int32_t frameCounter = 0;
    int32_t nextSlot = 1;
    float totalTime = 0.0f;
    float resolveTimer = 0.0f;
};
