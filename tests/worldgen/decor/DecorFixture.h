#pragma once

#include "engine/render/ViewVolume.h"
#include "worldgen/decor/DecorLibraryMaker.h"
#include "worldgen/decor/SkyDome.h"
#include "worldgen/decor/cA_ContainerDecorStructure.h"
#include "worldgen/terrain/GenWorldContext.h"

#include <functional>
#include <memory>
#include <vector>

// The draw command kinds as CountByKind numbers them.
constexpr uint32_t kCreateCommand = 1;
constexpr uint32_t kReleaseCommand = 2;
constexpr uint32_t kHideCommand = 3;
constexpr uint32_t kShowCommand = 4;
constexpr uint32_t kTransformCommand = 9;

/// A started generation context made while the decor library fills the maker slot (restored
/// afterwards), on flat ground, with the camera record of an eye 2 above (x, z) looking along dir.
struct DecorWorld {
    static inline bool detail = false;
    DecorMaker* previous = DecorMaker::current;
    std::unique_ptr<GenWorldContext> context;

    explicit DecorWorld(bool withDetail = false)
    {
        detail = withDetail;
        InstallDecorMaker([] { return detail; });
        context = std::make_unique<GenWorldContext>(DecorMaker::Detail());
        context->SetSeed(1234);
        context->Start();
        context->MoveFocus({0.0f, 0.0f, 0.0f});
        context->DrawQueue().SizeDrawItems(5888);
    }
    ~DecorWorld()
    {
        context.reset();
        DecorMaker::current = previous;
    }

    cA_ContainerDecorStructure& Tree() { return static_cast<cA_ContainerDecorStructure&>(context->DecorStructure()); }
    SkyDome& Sky() { return static_cast<SkyDome&>(context->Sky()); }

    void Look(float x, float z, Vec3f dir = {0.0f, 0.0f, 1.0f})
    {
        Mat4x4 m = Mat4x4::Identity();
        const Vec3f right = Vec3f::Cross({0.0f, 1.0f, 0.0f}, dir);
        m.SetRow(0, right);
        m.SetRow(1, Vec3f::Cross(dir, right));
        m.SetRow(2, dir);
        m.SetTranslation({x, 2.0f, z});
        BuildFrustum(context->view, m, 1.0f, 1.0f, 1.1f, 1.1f, 1.0f, 50000.0f, -1.0f);
    }
    /// One decor pass at (x, z) with budget; the queued commands by kind, then drained.
    std::array<uint32_t, 10> Pass(float x, float z, int32_t budget, Vec3f dir = {0.0f, 0.0f, 1.0f})
    {
        Look(x, z, dir);
        context->decorPass.budget = budget;
        context->RunDecorPass();
        const std::array<uint32_t, 10> counts = context->DrawQueue().CountByKind();
        context->DrawQueue().ConsumeDrawCommands();
        return counts;
    }
    void EachCell(const std::function<void(cA_ContainerObject&)>& visit)
    {
        std::function<void(cA_ContainerObject&)> walk = [&](cA_ContainerObject& cell) {
            visit(cell);
            for (int q = 0; q < 4; ++q)
                if (cA_ContainerObject* sub = cell.SubCell(q))
                    walk(*sub);
        };
        for (int dx = -4; dx <= 4; ++dx)
            for (int dz = -4; dz <= 4; ++dz)
                if (cA_ContainerObject* cell = Tree().RingCell(dx, dz))
                    walk(*cell);
    }
    /// The cell of size holding (x, z), or null.
    cA_ContainerObject* CellAt(float x, float z, float size)
    {
        cA_ContainerObject* cell = Tree().RingCell(0, 0);
        while (cell != nullptr && cell->size > size) {
            const int q = x >= cell->position[0] ? (z >= cell->position[2] ? 0 : 1) : (z >= cell->position[2] ? 3 : 2);
            cell = cell->SubCell(q);
        }
        return cell;
    }
};
