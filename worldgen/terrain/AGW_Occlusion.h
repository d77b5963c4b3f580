#pragma once

#include "engine/maths/Vec3f.h"

#include <array>
#include <cstdint>

class GenWorldContext;
struct GroundQuery;

/// Darkens a ground field under and around the trees and bushes near the viewer: within 250
/// units of the context's focus the field is multiplied by a factor that the nearby tree and bush
/// instances produce, computed on a 5-unit lattice, cached in 4096 direct-mapped entries and
/// interpolated bilinearly. Used by the thread that owns the context's queries; no lock.
class AGW_Occlusion {
public:
    static constexpr int32_t kCellCount = 4096;
    /// An entry whose keys are both this holds no factor.
    static constexpr int32_t kUnknown = static_cast<int32_t>(0x80000000u);
    /// Beyond this squared distance from the focus the field is not occluded.
    static constexpr float kReachSq = 62500.0f;
    /// The lattice's scale: cells of 5 units.
    static constexpr float kLatticeScale = 0.2f;

    /// A lattice point's factor and its keys.
    struct Cell {
        float factor = 1.0f;
        int32_t a = kUnknown;
        int32_t b = kUnknown;
    };
    /// How one layer darkens the ground around its instances.
    struct LayerTerm {
        float radius;
        float strength;
        float scale;
    };
    static constexpr LayerTerm kTreeTerm{30.0f, 1.0f, 1.0f};
    static constexpr LayerTerm kBushTerm{15.0f, 0.75f, 0.75f};

    virtual ~AGW_Occlusion() = default;
    /// Binds the context and empties the cache.
    virtual void Init(GenWorldContext& generationContext);
    /// Empties the cache.
    void Clear();

    /// The occluded ground value at point; the record keeps the unoccluded base.
    float GetOccludedGroundValue(GroundQuery& record, const Vec3f& point);
    /// factor times the tree term and then the bush term at the lattice point.
    float LatticeOcclusionFactor(float factor, const Vec3f& latticePoint) const;
    /// The entry that lattice corner (a, b) maps to.
    static int32_t EntryOf(int32_t a, int32_t b) { return static_cast<int32_t>((static_cast<uint32_t>(a) + 128u * static_cast<uint32_t>(b)) & 0xfffu); }

    const Cell& CellAt(int32_t index) const { return cells[static_cast<size_t>(index)]; }
    Cell& CellAt(int32_t index) { return cells[static_cast<size_t>(index)]; }
    GenWorldContext* Context() const { return context; }
    /// Lattice factors computed since Init (cache misses).
    uint32_t Misses() const { return misses; }

private:
    float CornerFactor(int32_t a, int32_t b);

    GenWorldContext* context = nullptr;
    std::array<Cell, kCellCount> cells{};
    uint32_t misses = 0;
};

/// The decor parameter block's machine slot 9 at the point: the ground field being occluded.
float EvaluateDecorField9(const Vec3f& point, GenWorldContext& context);
