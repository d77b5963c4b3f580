#pragma once

#include "engine/maths/Vec3f.h"

#include <cstdint>

class GenWorldContext;
class cA_BaseDecorObject;
struct ViewVolume;

/// A generation context's decor structure as the generated world drives it: the pool of decor
/// cells and the world's calls in the order of a world's life (Reserve, SetContext, one
/// UpdateAroundCamera a pass, Clear on a reset and at teardown). This base holds no cell and
/// places nothing: a context keeps it while no decor library has filled DecorMaker::current.
/// Generation thread, or the main thread once that thread has stopped.
class cA_BaseDecorStructure {
public:
    cA_BaseDecorStructure() = default;
    cA_BaseDecorStructure(const cA_BaseDecorStructure&) = delete;
    cA_BaseDecorStructure& operator=(const cA_BaseDecorStructure&) = delete;
    virtual ~cA_BaseDecorStructure() = default;

    /// The pool's cell at index (1-based), or null.
    virtual cA_BaseDecorObject* GetObject(uint16_t) { return nullptr; }
    /// A new cell constructed in the pool, owned by this structure; 0 when none.
    virtual uint16_t AllocObject() { return 0; }
    /// Destroys the cell at index (its subtree and its primitives) and frees its slot.
    virtual void FreeObject(uint16_t) {}
    /// Releases the primitives of every cell whose sphere meets the sphere (point, radius).
    virtual void ReleaseInSphere(const Vec3f&, float) {}

    /// Room for count - 1 cells when the pool holds fewer.
    virtual void Reserve(int32_t count)
    {
        if (count - 1 > capacity)
            capacity = count - 1;
    }
    /// Binds the structure (and its top-level cells) to context.
    virtual void SetContext(GenWorldContext& context) { owner = &context; }
    /// One decor pass around the context's camera record.
    virtual void UpdateAroundCamera(const ViewVolume&) {}
    /// Frees every cell; the next pass builds the ring again.
    virtual void Clear() {}

    GenWorldContext* Owner() const { return owner; }
    int32_t Capacity() const { return capacity; }

protected:
    GenWorldContext* owner = nullptr;
    int32_t capacity = 0;
};
