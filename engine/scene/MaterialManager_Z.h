#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/NameKey_Z.h"

#include <cstdint>

class MaterialUser_Z;

/// Keeps the table of material types that need a per-material user object and the lists of
/// registered material animations, which it advances every frame. One object, created at start-up
/// in gData.materialManager; its lists hold handles only. Main thread; dt in seconds.
class MaterialManager_Z {
public:
    using UserFactory = MaterialUser_Z* (*)();

    /// One material type with its user-object factory.
    struct UserType {
        int32_t type;
        UserFactory factory;
    };

    static constexpr uint32_t kMaxAnimations = 1536;

    /// Registers the water types 5 to 8.
    MaterialManager_Z();
    virtual ~MaterialManager_Z();
    MaterialManager_Z(const MaterialManager_Z&) = delete;
    MaterialManager_Z& operator=(const MaterialManager_Z&) = delete;

    void Pause() { pause = 1; }
    void Unpause() { pause = 0; }

    /// Adds a type with its factory; a type already in the table is kept as it is.
    void RegisterUserType(int32_t type, UserFactory factory);
    /// A new user object for the type, or null when the type has no factory.
    MaterialUser_Z* CreateUser(int32_t type) const;

    /// Registers an animation and its target material once per target; nothing when either does
    /// not resolve or the target already has one. Manual animations (0x10 without 0x01) are kept
    /// out of the advanced list.
    void AddAnimation(Handle_Z animation);
    /// Advances every registered animation by dt unless paused.
    void Advance(float dt);
    /// Every animation back to time 0, evaluated there, looping ones playing.
    void ResetAnimations();
    /// Drops the handles whose objects are gone or whose entries are unreferenced.
    void Purge();
    /// The first animation with that name key, or the null handle.
    void FindAnimation(NameKey_Z key, Handle_Z& out) const;
    /// The slot of the first animation whose target is the material; 0 when none is.
    uint32_t FindAnimationSlot(Handle_Z material) const;

    uint32_t GetAnimatedMaterialCount() const { return animatedCount; }
    uint32_t GetAnimationCount() const { return animationCount; }
    Handle_Z GetAnimatedMaterial(uint32_t i) const { return animatedMaterials[i]; }
    Handle_Z GetAnimation(uint32_t i) const { return animations[i]; }
    const DynArray_Z<UserType>& GetUserTypes() const { return userTypes; }

    uint8_t pause = 0;

private:
    static void Append(Handle_Z* list, uint32_t& count, Handle_Z handle);

    Handle_Z animatedMaterials[kMaxAnimations];
    uint32_t animatedCount = 0;
    Handle_Z animations[kMaxAnimations];
    uint32_t animationCount = 0;
    DynArray_Z<UserType> userTypes;
};
