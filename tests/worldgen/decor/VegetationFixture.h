#pragma once

#include "tests/worldgen/terrain/TerrainContexts.h"
#include "worldgen/decor/DecorLibraryMaker.h"
#include "worldgen/terrain/DecorPreload.h"
#include "worldgen/terrain/VegetationHashes.h"
#include "worldgen/terrain/cA_VegetationField.h"

#include <memory>

/// A started generation context with the decor's query terms, a forest density of its choosing
/// and a placement predicate that answers clear; species are added by the test into the
/// process-wide tables, emptied again at the end.
struct PlantWorld {
    DecorMaker* previous = DecorMaker::current;
    bool installed = (InstallDecorMaker(), true);
    TerrainWorld terrain;
    GenWorldContext& context = *terrain.context;

    /// The predicate answers clear everywhere, or only in [0, clearX) x [0, 20) when clearX > 0.
    static inline float clearX = 0.0f;
    static bool Clear(float x, float, float z, float)
    {
        return clearX <= 0.0f || (x >= 0.0f && x < clearX && z >= 0.0f && z < 20.0f);
    }

    explicit PlantWorld(float density = 1.0f, float clearWidth = 0.0f)
    {
        clearX = clearWidth;
        terrain.BindConstant(7, density);
        context.placementPredicate = &Clear;
        DecorPreloads::Instance().Release();
    }
    ~PlantWorld()
    {
        DecorPreloads::Instance().Release();
        DecorMaker::current = previous;
        clearX = 0.0f;
    }

    /// A species that grows on any ground sample, with weight and crown radius.
    static cA_DecorPreLoadTree& AddSpecies(PreloadArray& table, float weight, float crown = 4.0f)
    {
        auto& species = *table.emplace_back(std::make_unique<cA_DecorPreLoadTree>());
        cA_DecorPreLoadTree::cA_PropertyData& p = species.properties;
        for (cA_DecorPreLoadTree::Range* r : {&p.humidity, &p.altitude, &p.density, &p.stormed, &p.incinerated,
                                              &p.flooded, &p.sanded, &p.altitudeSlope})
            *r = {-0.001f, 1.001f};
        p.selectionWeight = weight;
        species.radius = crown;
        return species;
    }
    static PreloadArray& Trees() { return DecorPreloads::Instance().trees; }
    static PreloadArray& Bushes() { return DecorPreloads::Instance().bushes; }

    /// A lattice point (multiples of 20) of the square [-l, l]^2 whose jitter byte is b, if any.
    bool FindJitter(float offset, uint8_t b, Vec3f& out, float l = 4000.0f) const
    {
        for (float z = -l; z <= l; z += 20.0f)
            for (float x = -l; x <= l; x += 20.0f)
                if (vegetationhash::Rnd(context.Permutation(), vegetationhash::Jitter(x, z, offset)) == b) {
                    out = {x, 0.0f, z};
                    return true;
                }
        return false;
    }
};
