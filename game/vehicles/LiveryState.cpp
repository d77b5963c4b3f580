#include "game/vehicles/LiveryState.h"

#include <cstdio>
#include <cstring>

namespace {

// A part offers at most this many liveries or variants: numbers are written with two digits.
constexpr int32_t kMaxLiveryChoices = 99;
constexpr const char* kPartNames[] = {"HEAD", "CHEST", "LEGS", "BODY"};

NameKey_Z KeyOfNumbered(const char* name, int32_t n)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%s%d", name, n);
    return NameKeyOf(text);
}

} // namespace

int32_t BodyLiveryState::CountLiveries(BodyLiveryLods& lods) const
{
    int32_t n = 0;
    while (n < kMaxLiveryChoices && HasLivery(lods, n))
        ++n;
    return n;
}

bool BodyLiveryState::Request(BodyLiveryLods& lods, int32_t livery, bool wantForce)
{
    if (!HasLivery(lods, livery)) {
        requested = applied;
        return false;
    }
    force = wantForce ? 1 : 0;
    requested = livery;
    return true;
}

bool BodyLiveryState::Apply(BodyLiveryLods& lods)
{
    if (requested == applied && force == 0)
        return true;
    // The query with apply asks for the textures: the livery waits until they are all loaded.
    if (!lods.Query(requested, true))
        return false;
    lods.Apply(requested);
    applied = requested;
    force = 0;
    return true;
}

void PilotLiveryState::InitLiveryMeshParams(int32_t gameMode)
{
    headVariant = chestVariant = legsVariant = 1;
    headLivery = chestLivery = legsLivery = bodyLivery = bodyVariant = 1;
    headVariantApplied = chestVariantApplied = legsVariantApplied = 0;
    headLiveryApplied = chestLiveryApplied = legsLiveryApplied = bodyLiveryApplied = bodyVariantApplied = 0;
    variantsDirty = 1;
    if (gameMode == 2) {
        chestVariant = 4;
        legsVariant = 3;
        headLivery = 7;
    }
}

PilotLiveryState::PartRefs PilotLiveryState::RefsOf(Part part)
{
    switch (part) {
    case Part::Chest:
        return {"CHEST", chestVariant, chestVariantApplied, chestVariants, chestLivery, chestLiveryApplied};
    case Part::Legs:
        return {"LEGS", legsVariant, legsVariantApplied, legsVariants, legsLivery, legsLiveryApplied};
    case Part::Head:
        break;
    }
    return {"HEAD", headVariant, headVariantApplied, headVariants, headLivery, headLiveryApplied};
}

const DynArray_Z<Handle_Z>& PilotLiveryState::ListOf(Part part) const
{
    return part == Part::Head ? headVariants : part == Part::Chest ? chestVariants : legsVariants;
}

int32_t PilotLiveryState::CountVariants(Part part) const
{
    return static_cast<int32_t>(ListOf(part).GetCount());
}

bool PilotLiveryState::SetVariant(Part part, int32_t n)
{
    if (!IsVariantValid(part, n))
        return false;
    RefsOf(part).variant = n;
    return true;
}

int32_t PilotLiveryState::CountPartLiveries(PilotLiveryFigure& figure, const char* name, const char* partName,
                                            bool bodyPattern) const
{
    if (!figure.HasFigure())
        return 0;
    const NameKey_Z partKey = NameKeyOf(partName);
    int32_t count = 0;
    for (int32_t i = 1; i <= kMaxLiveryChoices; ++i) {
        char material[64];
        if (bodyPattern)
            std::snprintf(material, sizeof(material), "LIVERY_01_%s%d", name, i);
        else
            std::snprintf(material, sizeof(material), "LIVERY_%02d_%s", i, name);
        if (!figure.FindMaterial(partKey, NameKeyOf(material)))
            break;
        count = i;
    }
    return count;
}

int32_t PilotLiveryState::CountLiveries(PilotLiveryFigure& figure, Livery part) const
{
    const int32_t variants[] = {headVariant, chestVariant, legsVariant, bodyVariant};
    const auto index = static_cast<size_t>(part);
    char name[32];
    std::snprintf(name, sizeof(name), "%s%d", kPartNames[index], variants[index]);
    return CountPartLiveries(figure, name, kPartNames[index], false);
}

int32_t PilotLiveryState::CountBodyVariants(PilotLiveryFigure& figure) const
{
    return CountPartLiveries(figure, "BODY", "BODY", true);
}

bool PilotLiveryState::SetLivery(PilotLiveryFigure& figure, Livery part, int32_t n)
{
    if (!IsLiveryValid(figure, part, n))
        return false;
    int32_t* const requests[] = {&headLivery, &chestLivery, &legsLivery, &bodyLivery};
    *requests[static_cast<size_t>(part)] = n;
    return true;
}

bool PilotLiveryState::SetBodyVariant(PilotLiveryFigure& figure, int32_t n)
{
    if (n <= 0 || n > CountBodyVariants(figure))
        return false;
    bodyVariant = n;
    return true;
}

void PilotLiveryState::RebuildVariants(PilotLiveryFigure& figure)
{
    // The figure may come after the set-up asks: the lists stay dirty until it does.
    if (variantsDirty == 0 || !figure.HasFigure())
        return;
    for (const Part part : {Part::Head, Part::Chest, Part::Legs}) {
        const PartRefs p = RefsOf(part);
        p.list.Clear();
        for (int32_t e = 1; e <= kMaxLiveryChoices; ++e) {
            const Handle_Z object = figure.FindPart(KeyOfNumbered(p.name, e));
            if (!object)
                break;
            p.list.Add(object);
        }
    }
    variantsDirty = 0;
}

bool PilotLiveryState::IsPartReady(PilotLiveryFigure& figure, const PartRefs& p, bool force)
{
    if (p.variant == p.variantApplied && !force)
        return true;
    if (!figure.HasFigure())
        return false;
    bool ready = true;
    if (p.variant >= 1) {
        // A variant past the list (a default the figure lacks) never loads.
        const auto index = static_cast<uint32_t>(p.variant - 1);
        ready = index < p.list.GetCount() && figure.RequestPart(p.list[index]);
    }
    // The new variant's mesh needs its livery put on again.
    p.liveryApplied = 0;
    return ready;
}

bool PilotLiveryState::CheckTexture(PilotLiveryFigure& figure, const char* partName, const char* variantName,
                                    int32_t livery, int32_t liveryApplied, bool force, Handle_Z& found) const
{
    found = Handle_Z();
    if (livery == liveryApplied && !force)
        return true;
    char material[64];
    std::snprintf(material, sizeof(material), "LIVERY_%02d_%s", livery, variantName);
    found = figure.FindMaterial(NameKeyOf(partName), NameKeyOf(material));
    return found && figure.RequestTexture(found);
}

uint32_t PilotLiveryState::Apply(PilotLiveryFigure& figure, bool force)
{
    uint32_t bits = 0;
    const uint32_t partBits[] = {kAppliedHead, kAppliedChest, kAppliedLegs};
    for (const Part part : {Part::Head, Part::Chest, Part::Legs}) {
        const PartRefs p = RefsOf(part);
        const bool ready = IsPartReady(figure, p, force);
        char variantName[32];
        std::snprintf(variantName, sizeof(variantName), "%s%d", p.name, p.variant);
        Handle_Z material;
        const bool textured = CheckTexture(figure, p.name, variantName, p.livery, p.liveryApplied, force, material);
        if (!ready || !textured)
            continue;
        if (p.variantApplied != p.variant || force) {
            for (uint32_t i = 1; i <= p.list.GetCount(); ++i)
                figure.ShowPart(KeyOfNumbered(p.name, static_cast<int32_t>(i)), static_cast<int32_t>(i) == p.variant);
            p.variantApplied = p.variant;
        }
        if ((p.liveryApplied != p.livery || force) && material) {
            char placeholder[64];
            std::snprintf(placeholder, sizeof(placeholder), "LIVERY_XX_%s", variantName);
            figure.ReplaceMaterial(NameKeyOf(placeholder), material);
            p.liveryApplied = p.livery;
        }
        bits |= partBits[static_cast<size_t>(part)];
    }
    if (bodyLiveryApplied != bodyLivery || bodyVariantApplied != bodyVariant || force) {
        char variantName[32];
        std::snprintf(variantName, sizeof(variantName), "BODY%d", bodyVariant);
        Handle_Z material;
        if (!CheckTexture(figure, "BODY", variantName, bodyLivery, bodyLiveryApplied, true, material))
            return bits;
        // The body's placeholder carries no variant number: its last character goes.
        char placeholder[64];
        std::snprintf(placeholder, sizeof(placeholder), "LIVERY_XX_%s", variantName);
        placeholder[std::strlen(placeholder) - 1] = '\0';
        figure.ReplaceMaterial(NameKeyOf(placeholder), material);
        bodyLiveryApplied = bodyLivery;
        bodyVariantApplied = bodyVariant;
    }
    return bits | kBodyTextured;
}
