#pragma once

#include "worldgen/terrain/DecorMaker.h"

/// The decor library's maker: each context's cA_ContainerDecorStructure and SkyDome, the detail
/// mode read through detail (the game's "SetGenWorldDetailMPEG" switch; none: off).
class DecorLibraryMaker : public DecorMaker {
public:
    explicit DecorLibraryMaker(bool (*detail)() = nullptr) : detailMode(detail) {}
    std::unique_ptr<cA_BaseDecorStructure> MakeStructure() override;
    std::unique_ptr<GenContextSky> MakeSky(GenWorldContext& context) override;
    bool DetailMode() const override { return detailMode != nullptr && detailMode(); }
    /// The point query's evaluators of this library (GenQueryTerms.h).
    const GenQueryTerms* QueryTerms() const override;
    /// GetDrivingSurface (GetDrivingSurface.h).
    void DrivingSurface(DecorObjectParameters& block, const Float4& p, float* shares, Float4& colour,
                        float& depth) const override;
    /// The mesh rules and cells of MeshRules.h and MeshInstances.h.
    void LoadMeshRules() override;
    void FreeMeshRules() override;
    void AllocMeshCells(GenWorldContext& context) override;
    NameKey_Z MeshNameKey(uint16_t meshId) const override;

private:
    bool (*detailMode)();
};

/// Puts one process-wide DecorLibraryMaker with detail into DecorMaker::current (start-up, tools,
/// tests); a later call only changes the detail reader.
void InstallDecorMaker(bool (*detail)() = nullptr);
