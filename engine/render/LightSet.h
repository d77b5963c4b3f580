#pragma once

#include "engine/maths/Sphere.h"
#include "engine/render/LightRecord.h"

#include <cstdint>

/// A contact between a drawn object and one of its touching lights.
struct LightContact {
    const LightRecord* light = nullptr;
};

/// The lights of one drawer: up to 64 light records (each beginning with its sphere of
/// influence), the ones touching the object being drawn and, when asked for, a contact record
/// per touching light. Filled by the spatial grid's light gathering; handed to the renderer
/// with SetLights. Owned by its drawer; main thread.
class LightSet {
public:
    static constexpr int32_t kCapacity = 64;

    /// Appends a copy of the record; its index, or kCapacity - 1 when the list is full (the
    /// record is then not taken).
    int32_t AppendLight(const LightRecord& record);
    void ClearLights() { lightCount = 0; }
    void ClearTouching() { touchingCount = 0; }
    void ClearContacts() { contactCount = 0; }
    int32_t LightCount() const { return lightCount; }
    int32_t TouchingCount() const { return touchingCount; }
    int32_t ContactCount() const { return contactCount; }
    int32_t ContactCopyCount() const { return contactCopyCount; }
    LightRecord& Light(int32_t i) { return lights[i]; }
    const LightRecord& Light(int32_t i) const { return lights[i]; }
    const LightRecord* Touching(int32_t i) const { return touching[i]; }
    const LightContact& Contact(int32_t i) const { return contacts[i]; }
    const LightContact* ContactPointer(int32_t i) const { return contactPointers[i]; }

    /// Lists, in order, the lights whose sphere strictly overlaps the query sphere (a light that
    /// only touches it is left out), at most 64; with contacts also one contact record per
    /// listed light, the 64th reused once they are all taken.
    void SelectTouching(const Sphere& sphere, bool withContacts);

private:
    LightRecord lights[kCapacity];
    int32_t lightCount = 0;
    const LightRecord* touching[kCapacity] = {};
    int32_t touchingCount = 0;
    LightContact contacts[kCapacity];
    int32_t contactCount = 0;
    int32_t contactCopyCount = 0;
    const LightContact* contactPointers[kCapacity] = {};
};
