#pragma once

#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/PooledTerraForm.h"
#include "worldgen/terrain/cA_Segment.h"

#include <memory>
#include <vector>

class TestTerraForm;

/// A segment surface of the test form: mirrored into the test form of the target context.
class TestSegment final : public cA_Segment {
public:
    std::unique_ptr<cA_BaseSurface> Clone() const override { return std::make_unique<TestSegment>(*this); }
    uint16_t AddToForms(const MirrorTarget& target, uint32_t argument) const override;
    void RemoveFromForms(const MirrorTarget& target, uint16_t id) const override;
};

/// A terrain form for tests and benchmarks: each tile job builds segmentsPerTile segments of half a
/// tile, files them in the grid and mirrors them when its context asks; it records the tiles
/// it builds and the ids it releases. Set up with the settings of one of the five forms.
class TestTerraForm final : public PooledTerraForm<TestSegment> {
public:
    struct BuiltTile {
        int32_t x, z, job;
    };

    explicit TestTerraForm(const TerraFormSettings& formSettings = kTerraFormSettings[4]) : settings(formSettings) {}

    /// The test form registered in context's form list, or null.
    static TestTerraForm* In(GenWorldContext* context)
    {
        if (!context)
            return nullptr;
        for (AGW_TerraForms* form : context->FormList())
            if (auto* test = dynamic_cast<TestTerraForm*>(form))
                return test;
        return nullptr;
    }

    void Init(GenWorldContext& generationContext) override
    {
        AGW_TerraForms::Init(generationContext);
        SetUpMachinery(settings);
    }
    void BuildTile(TileSurfaceIds& ids, int32_t tileX, int32_t tileZ, int32_t job) override
    {
        built.push_back({tileX, tileZ, job});
        const float size = TileWindow().TileSize();
        for (int32_t k = 0; k < segmentsPerTile; ++k) {
            const uint16_t id = NewSurface();
            if (id == 0) {
                LogNoSurfaceIdOnce();
                return;
            }
            const float z = (static_cast<float>(tileZ) + (static_cast<float>(k) + 0.5f) / segmentsPerTile) * size;
            const float x = static_cast<float>(tileX) * size;
            surfaces[id].Set({x, 0.0f, z}, {x + 0.5f * size, 0.0f, z}, 0.05f * size);
            CellGrid().Insert(id);
            ids.Add(id);
            QueueMirrorCreate(surfaces[id], 0, prototype);
        }
    }
    void ReleaseSurface(uint16_t id) override
    {
        if (GetSurface(id) != nullptr)
            released.push_back(id);
        PooledTerraForm::ReleaseSurface(id);
    }

    /// Segment with id (it must be in use).
    TestSegment& Surface(uint16_t id) { return surfaces[id]; }
    /// The surfaces in use, oldest first.
    std::vector<const TestSegment*> Surfaces() const
    {
        std::vector<const TestSegment*> out;
        for (uint16_t id = surfaces.Tail(); id != 0; id = surfaces.Newer(id))
            out.push_back(&surfaces[id]);
        return out;
    }

    int32_t segmentsPerTile = 1;
    std::vector<BuiltTile> built;
    std::vector<uint16_t> released;
    TestSegment prototype;

private:
    TerraFormSettings settings;
};

inline uint16_t TestSegment::AddToForms(const MirrorTarget& target, uint32_t) const
{
    TestTerraForm* form = TestTerraForm::In(target.context);
    return form ? form->AddCopy(*this) : 0;
}

inline void TestSegment::RemoveFromForms(const MirrorTarget& target, uint16_t id) const
{
    if (TestTerraForm* form = TestTerraForm::In(target.context))
        form->RemoveCopy(id);
}
