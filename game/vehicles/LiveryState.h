#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/NameKey_Z.h"

#include <cstdint>

/// What the body livery asks of the body skeleton's levels of detail and of the vehicle's
/// livery library: whether livery n has a material on at least one level (with apply, asking
/// for the materials' textures: then also whether every one is loaded), and putting it on.
class BodyLiveryLods {
public:
    virtual ~BodyLiveryLods() = default;
    /// False also when the body skeleton does not resolve.
    virtual bool Query(int32_t livery, bool apply) = 0;
    virtual void Apply(int32_t livery) = 0;
};

/// The livery of a vehicle body: the one applied to every level of detail of the body skeleton
/// (-1 none), the one asked for, and whether to apply it again even when it is already on.
struct BodyLiveryState {
    int32_t applied = -1;
    int32_t requested = 0;
    uint8_t force = 0;
    /// The body node instance; its object's skeleton carries the levels of detail.
    Handle_Z bodyNode;

    bool HasLivery(BodyLiveryLods& lods, int32_t livery) const { return lods.Query(livery, false); }
    /// The liveries from 0 on that the body has, up to the first it lacks.
    int32_t CountLiveries(BodyLiveryLods& lods) const;
    /// Asks for a livery the body has; otherwise the request falls back to the applied one and
    /// the answer is false.
    bool Request(BodyLiveryLods& lods, int32_t livery, bool wantForce);
    /// Puts the requested livery on once its textures are loaded: true when it is on, false while
    /// it waits (tried again next frame).
    bool Apply(BodyLiveryLods& lods);
};

/// What the pilot livery asks of the pilot figure and the loaded material libraries.
class PilotLiveryFigure {
public:
    virtual ~PilotLiveryFigure() = default;
    /// Whether the pilot node resolves; without it nothing counts and nothing applies.
    virtual bool HasFigure() = 0;
    /// The material of that key in the libraries' group of the part's key; null when none.
    virtual Handle_Z FindMaterial(NameKey_Z partKey, NameKey_Z materialKey) = 0;
    /// Asks for the material's texture; whether it is loaded.
    virtual bool RequestTexture(Handle_Z material) = 0;
    /// The first object of the pilot skeleton's list with that name key; null when none.
    virtual Handle_Z FindPart(NameKey_Z key) = 0;
    /// Asks for the part object's streaming; whether it is loaded.
    virtual bool RequestPart(Handle_Z part) = 0;
    /// Shows the skeleton's part of that name key, or hides and locks it.
    virtual void ShowPart(NameKey_Z key, bool shown) = 0;
    /// The pilot node's object draws material in place of its material of that name key.
    virtual void ReplaceMaterial(NameKey_Z placeholderKey, Handle_Z material) = 0;
};

/// The livery of the pilot figure: for each part, the variant or livery wanted and the one the
/// pilot mesh shows (counted from 1; 0 = nothing applied yet).
struct PilotLiveryState {
    /// The parts whose variants are meshes of their own, and what carries a livery.
    enum class Part { Head, Chest, Legs };
    enum class Livery { Head, Chest, Legs, Body };
    /// Bits of ApplyPilotLivery's answer.
    static constexpr uint32_t kAppliedHead = 1;
    static constexpr uint32_t kAppliedChest = 2;
    static constexpr uint32_t kAppliedLegs = 4;
    static constexpr uint32_t kBodyTextured = 8;

    int32_t headVariant = 1;
    int32_t headVariantApplied = 0;
    int32_t chestVariant = 1;
    int32_t chestVariantApplied = 0;
    int32_t legsVariant = 1;
    int32_t legsVariantApplied = 0;
    /// The variant lists must be rebuilt.
    uint8_t variantsDirty = 1;
    /// The pilot skeleton's objects that make up variant 1, 2, ... of each part.
    DynArray_Z<Handle_Z> headVariants;
    DynArray_Z<Handle_Z> chestVariants;
    DynArray_Z<Handle_Z> legsVariants;
    int32_t headLivery = 1;
    int32_t headLiveryApplied = 0;
    int32_t chestLivery = 1;
    int32_t chestLiveryApplied = 0;
    int32_t legsLivery = 1;
    int32_t legsLiveryApplied = 0;
    int32_t bodyLivery = 1;
    int32_t bodyLiveryApplied = 0;
    int32_t bodyVariant = 1;
    int32_t bodyVariantApplied = 0;
    /// The pilot node instance.
    Handle_Z pilotNode;

    /// Every request 1 and every applied value 0, the lists to rebuild; in the game mode whose
    /// word is 2 the chest shows variant 4, the legs variant 3 and the head livery 7.
    void InitLiveryMeshParams(int32_t gameMode);

    int32_t CountVariants(Part part) const;
    bool IsVariantValid(Part part, int32_t n) const { return n > 0 && n <= CountVariants(part); }
    /// Store the request when valid; whether they did.
    bool SetVariant(Part part, int32_t n);
    bool SetHeadVariant(int32_t n) { return SetVariant(Part::Head, n); }
    bool SetChestVariant(int32_t n) { return SetVariant(Part::Chest, n); }
    bool SetLegsVariant(int32_t n) { return SetVariant(Part::Legs, n); }

    /// The consecutive liveries from 1 found in the part's group: "LIVERY_%02d_<name>", or with
    /// bodyPattern "LIVERY_01_<name><i>". 0 without a figure.
    int32_t CountPartLiveries(PilotLiveryFigure& figure, const char* name, const char* partName,
                              bool bodyPattern) const;
    /// The liveries of the part's current variant (the body's: of bodyVariant).
    int32_t CountLiveries(PilotLiveryFigure& figure, Livery part) const;
    /// The body's texture variants.
    int32_t CountBodyVariants(PilotLiveryFigure& figure) const;
    bool IsLiveryValid(PilotLiveryFigure& figure, Livery part, int32_t n) const
    {
        return n > 0 && n <= CountLiveries(figure, part);
    }
    /// Store the request when valid; whether they did.
    bool SetLivery(PilotLiveryFigure& figure, Livery part, int32_t n);
    bool SetHeadLivery(PilotLiveryFigure& figure, int32_t n) { return SetLivery(figure, Livery::Head, n); }
    bool SetChestLivery(PilotLiveryFigure& figure, int32_t n) { return SetLivery(figure, Livery::Chest, n); }
    bool SetLegsLivery(PilotLiveryFigure& figure, int32_t n) { return SetLivery(figure, Livery::Legs, n); }
    bool SetBodyLivery(PilotLiveryFigure& figure, int32_t n) { return SetLivery(figure, Livery::Body, n); }
    bool SetBodyVariant(PilotLiveryFigure& figure, int32_t n);

    /// When the lists are dirty and the figure resolves: each part's list takes the skeleton's
    /// objects named part + 1, part + 2, ... up to the first missing; then clean.
    void RebuildVariants(PilotLiveryFigure& figure);
    /// Applies what was requested (all of it again with force); the kApplied bits of the parts
    /// applied, and kBodyTextured unless the body's texture was not ready.
    uint32_t Apply(PilotLiveryFigure& figure, bool force);

private:
    struct PartRefs {
        const char* name;
        int32_t& variant;
        int32_t& variantApplied;
        DynArray_Z<Handle_Z>& list;
        int32_t& livery;
        int32_t& liveryApplied;
    };
    PartRefs RefsOf(Part part);
    const DynArray_Z<Handle_Z>& ListOf(Part part) const;
    bool IsPartReady(PilotLiveryFigure& figure, const PartRefs& p, bool force);
    /// The livery material of the part variant when its texture is ready (or nothing to do):
    /// found is null when nothing needs doing.
    bool CheckTexture(PilotLiveryFigure& figure, const char* partName, const char* variantName, int32_t livery,
                      int32_t liveryApplied, bool force, Handle_Z& found) const;
};
