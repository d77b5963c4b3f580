#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"
#include "engine/play/ObjectGame_Z.h"
#include "game/items/MissionInfo.h"

#include <cstdint>
#include <vector>

class VisibleObjectContainer;
class GeneratedOfflineVisibleObject;
class DiscoveryPointVisibleObject;
class MarkerVisibleObject;
class IACarVisibleObject;
class Game_Z;

/// The registry of what the player sees around them and on the map: containers of seven kinds
/// report their things each frame, under stable 32-bit keys, into one list of visible entries;
/// an entry no container reports in a frame goes, with its world instance. Entries near enough
/// stand on the ground. Runs in update group 0 (also while the game is paused). Created by the
/// class manager with the game's managers; main thread; metres.
class VisibleObjectMgr_G : public ObjectGame_Z {
public:
    /// Within this horizontal distance of the player (squared) entries take the detailed ground.
    static constexpr float kNearDistanceSq = 1000000.0f;
    /// An entry placed on the ground is placed again only after moving farther than this.
    static constexpr float kReplaceDistance = 1.0f;
    /// The level manipulator's state while a level loads: the registry then reports nothing.
    static constexpr int32_t kLevelLoading = 2;

    /// One thing shown: its pose, where it stands once placed, its name, kind and instance.
    struct VisibleEntry {
        Quat rotation;
        Vec3f position;
        Vec3f placedPosition;
        Quat placedRotation;
        float heightOffset = 0.0f;
        const void* source = nullptr;
        int32_t index = 0;
        char name[32] = {};
        int32_t kind = 0;
        uint8_t manualPose = 0;
        uint8_t frozen = 0;
        uint8_t placedNear = 0;
        uint8_t placedFar = 0;
        uint8_t placeOnce = 1;
        uint8_t placed = 0;
        uint8_t groundSnap = 1;
        uint8_t yawOnly = 0;
        uint8_t showLabel = 1;
        uint8_t spawned = 0;
        uint8_t keepRotation = 0;
        Handle_Z instance;

        void Init() { *this = VisibleEntry(); }
        /// Places a copy of the library object of that key through the game (the item manager's);
        /// spawned stays set even when that fails, so a failed spawn is not retried.
        void SpawnInstance(Game_Z& game, NameKey_Z key, bool collision, bool active, bool pool);
        /// Gives the instance back to the game; spawned is cleared in every case.
        void DespawnInstance(Game_Z* game);
        void MoveInstance(const Vec3f& at, const Quat& turn) const;
        bool IsInstanceLive() const;
    };

    /// The entries, linked by 16-bit node numbers (0 is none), most recently added first.
    class VisibleEntryList {
    public:
        static constexpr uint16_t kMaxCapacity = 65531;

        struct Node {
            uint8_t inUse = 0;
            uint8_t stale = 0;
            uint32_t key = 0;
            VisibleEntry* entry = nullptr;
            VisibleObjectContainer* container = nullptr;
            uint16_t next = 0;
            uint16_t previous = 0;
        };

        VisibleEntryList() = default;
        ~VisibleEntryList();
        VisibleEntryList(const VisibleEntryList&) = delete;
        VisibleEntryList& operator=(const VisibleEntryList&) = delete;

        /// The node of key, made (its entry fresh) when no used node has it; clears its stale mark.
        uint16_t FindOrAdd(uint32_t key, VisibleObjectContainer* container);
        uint16_t AllocNode();
        /// Raises the capacity to max(2, capacity x 5 / 4 + 1), at most kMaxCapacity; false at it.
        bool Grow();
        void BeginFrame();
        /// Removes every node still stale, releasing spawned instances first.
        void EndFrame(Game_Z* game);
        /// Unlinks and frees the node; the next node's number.
        uint16_t Remove(uint16_t index);
        /// Frees every entry and empties the list.
        void Clear();

        Node& At(uint16_t index) { return nodes[index - 1u]; }
        const Node& At(uint16_t index) const { return nodes[index - 1u]; }
        uint16_t Head() const { return usedHead; }
        uint16_t Count() const { return usedCount; }
        uint16_t Capacity() const { return capacity; }

    private:
        uint16_t freeHead = 0;
        uint16_t nextUnused = 1;
        uint16_t usedHead = 0;
        uint16_t usedTail = 0;
        uint16_t usedCount = 0;
        uint16_t capacity = 0;
        std::vector<Node> nodes;
    };

    /// The ground the entries are placed on: the detailed height and normal near the player,
    /// the base fractal far away. The generated world of the game in the running game.
    class Ground {
    public:
        virtual float Height(float x, float z) = 0;
        virtual Vec3f Normal(float x, float z) = 0;
        virtual float BaseHeight(float x, float z) = 0;

    protected:
        ~Ground() = default;
    };

    VisibleObjectMgr_G();
    ~VisibleObjectMgr_G() override;
    /// Makes the seven containers, resets them, and moves to update group 0.
    void Init() override;
    /// Shuts down and destroys the containers.
    void Reinit() override;
    void Update(float dt) override;

    /// One frame over a ground and a player position: containers' updates and reports, removal
    /// of what was not reported, placement (none while the level loads).
    void RunFrame(float dt, Ground* ground, const Vec3f& player);
    void PlaceEntries(Ground& ground, const Vec3f& player);
    /// Appends a container of the caller's (the list owns it from then on).
    void AddContainer(VisibleObjectContainer* container);
    float GroundHeight(const Vec3f& point) const;

    VisibleEntryList& Entries() { return entries; }
    const VisibleEntryList& Entries() const { return entries; }
    uint32_t ContainerCount() const { return containers.GetCount(); }
    VisibleObjectContainer* Container(uint32_t i) const { return containers[i]; }

    /// The level manipulator's state, asked by the game module (which sits above the registry);
    /// none: never loading.
    int32_t (*levelState)() = nullptr;
    float farRadius = 10000.0f;
    /// The vehicle contact hook's answer to a touched object: the vehicle livery point whose
    /// shown vehicle it is gets taken. False when no point shows it.
    bool CollectLiveryOnContact(Handle_Z instance);
    /// The level's race list, kept by the race container; null until Init.
    std::vector<MissionInfo>* RaceList();
    const std::vector<MissionInfo>* RaceList() const;
    /// The race descriptions that the race list build leaves out, by number, once each.
    std::vector<int32_t> leftOutRaces;
    /// The containers kept by kind; null until Init.
    GeneratedOfflineVisibleObject* generatedRaces = nullptr;
    DiscoveryPointVisibleObject* discoveryPoints = nullptr;
    IACarVisibleObject* aiCars = nullptr;
    MarkerVisibleObject* markers = nullptr;
    VisibleObjectContainer* player = nullptr;

private:
    bool LevelLoading() const { return levelState != nullptr && levelState() == kLevelLoading; }
    void PlaceOnGround(VisibleEntry& entry, Ground& ground, const Vec3f& player);

    DynArray_Z<VisibleObjectContainer*, 8> containers;
    VisibleEntryList entries;
};
