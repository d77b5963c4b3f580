#pragma once

#include "engine/kernel/NameKey_Z.h"
#include "worldgen/terrain/cA_BaseDecorStructure.h"

#include <cstdint>

#include <memory>

class DecorObjectParameters;
class GenWorldContext;
struct Float4;
struct GenQueryTerms;
struct ViewVolume;

/// The sky of a generation context as its decor pass drives it; this base draws nothing.
/// Generation thread (the context's pass).
class GenContextSky {
public:
    virtual ~GenContextSky() = default;
    /// Called on every decor pass with the context's camera record.
    virtual void Update(const ViewVolume&) {}
    /// The next Update builds the sky again.
    virtual void Reset() {}
};

/// What the generated world needs of the decor library, which lives above it: the library fills
/// the slot DecorMaker::current at start-up (RegisterGameClasses, the tools and tests likewise).
/// Without a maker each context keeps the bases, which place and draw nothing. Main thread.
class DecorMaker {
public:
    virtual ~DecorMaker() = default;
    /// The decor structure of a new context (not yet reserved nor bound).
    virtual std::unique_ptr<cA_BaseDecorStructure> MakeStructure() = 0;
    /// The sky of context.
    virtual std::unique_ptr<GenContextSky> MakeSky(GenWorldContext& context) = 0;
    /// Whether worlds take their detail preset and the decor its detail size limits.
    virtual bool DetailMode() const = 0;
    /// The evaluators of the point query's groups (GenCell); none in this base.
    virtual const GenQueryTerms* QueryTerms() const { return nullptr; }
    /// The driving surface under p (x, y, z, 1) on block: 18 shares, the ground colour and the
    /// water depth. This base knows no ground: zero shares and depth, the colour left as it was.
    virtual void DrivingSurface(DecorObjectParameters& block, const Float4& p, float* shares, Float4& colour,
                                float& depth) const;

    /// The rule lists of the decor meshes, loaded when a world comes up (after its object
    /// libraries) and freed when it releases its generation data; none in this base.
    virtual void LoadMeshRules() {}
    virtual void FreeMeshRules() {}
    /// (Re)creates context's mesh grids and instance table (its Meshes().cells) when its decor
    /// is on; nothing in this base.
    virtual void AllocMeshCells(GenWorldContext&) {}
    /// The name key of the library mesh a decor-mesh primitive's mesh id names; the key of " "
    /// for none (and in this base).
    virtual NameKey_Z MeshNameKey(uint16_t meshId) const;

    static DecorMaker* current;
    /// current's detail mode, false without a maker.
    static bool Detail() { return current != nullptr && current->DetailMode(); }
};
