#pragma once

#include <cstdint>
#include <memory>

class GenWorldContext;
struct ViewVolume;

/// A generation context's decor structure: the records of the decor placed around the view.
/// Reserved and bound when the context is built and set up again after each seed; the decor
/// fills its records and its placement pass.
class cA_ContainerDecorStructure {
public:
    /// One placed decor record; its content is the decor's.
    struct Record {};

    cA_ContainerDecorStructure() = default;
    cA_ContainerDecorStructure(const cA_ContainerDecorStructure&) = delete;
    cA_ContainerDecorStructure& operator=(const cA_ContainerDecorStructure&) = delete;

    /// When count exceeds the capacity, the old records are freed and count - 1 new ones made.
    void Reserve(int32_t count);
    /// Records the context the structure places decor for.
    void Bind(GenWorldContext& context) { owner = &context; }
    /// Releases what the records hold and asks for a rebuild.
    void Reset() { rebuild = true; }
    /// Binds to context and asks for a rebuild: the seed, and so every placement, has changed.
    void SetUp(GenWorldContext& context);

    /// The decor step's placement pass for the view the context generates, within reach (the
    /// decor fills it in); counted. Reports the items it produced.
    int32_t Update(const ViewVolume& view, float reach);

    GenWorldContext* Owner() const { return owner; }
    int32_t UpdateCount() const { return updates; }
    int32_t Capacity() const { return capacity; }
    bool NeedsRebuild() const { return rebuild; }

private:
    GenWorldContext* owner = nullptr;
    std::unique_ptr<Record[]> records;
    int32_t capacity = 0;
    bool rebuild = false;
    int32_t updates = 0;
};
