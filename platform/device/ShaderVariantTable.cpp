/*
 * Builds the shader variant plan once and applies it to a renderer. ShaderTableBuilder runs a
 * fixed list of steps: registering expands the rows of a class block over passes, materials and
 * feature flags into tree paths of five keys, and sharing or copying derives one mode from
 * another. Along the way it declares program records and notes device work as pending steps that
 * still hold pointers. TakePlan turns those pointers into indices at the end, so the plan outlives
 * the builder's tree and registry. The order of the noted steps carries over into the plan, where
 * ApplyTo replays it.
 */
#include "platform/device/ShaderVariantTable.h"

#include "engine/kernel/AsciiText.h"
#include "engine/kernel/EngineCheck.h"
#include "platform/device/ShaderEntryRows.h"
#include "platform/device/ShaderFeatureText.h"
#include "platform/device/ShaderRegistry.h"
#include "platform/device/ShaderSetTree.h"
#include "platform/device/ShaderVariantPlan.h"
#include "platform/device/VertexFormats.h"

#include <cstring>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace {

constexpr uint32_t kVariantPass6Bits = 0x012;         // bits 1 and 4 have no say in the omni-only pass
constexpr int32_t kVariantOmniOnlyPass = 6;
constexpr const char* kVariantOmniOnlySuffix = "+bNoDLight+bNoFog+bOmni+bNoDiffuse";
// Serves both as the flags the water text is built from and as the flag key of the path.
constexpr uint32_t kVariantWaterFlags = 3;
constexpr int32_t kVariantFirstScatMode = 6;

enum class ShaderBuildKind : uint8_t { Register, Share, Copy, RegisterEveryMode };

/// One step of the build: register a mode's classes, or derive the target mode's classes from the
/// source mode's (shared sets, or copied ones whose programs get the text).
struct ShaderBuildStep {
    ShaderBuildKind kind;
    int32_t mode;
    // Read by Share and Copy; the other kinds leave it 0.
    int32_t sourceMode;
    // Null except for Copy, where it is put behind an old program's flag text.
    const char* text;
    std::span<const int32_t> classes;
};

constexpr int32_t kStep1Classes[] = {7, 0, 2, 5, 4, 6, 11, 12, 13};
constexpr int32_t kStep2Classes[] = {7, 2, 4, 5, 11, 12, 13};
// Mode 0 shares seven classes of mode 1 but gets sets of its own for class 0.
constexpr int32_t kStep3Classes[] = {0};
constexpr int32_t kStep4Classes[] = {7, 0, 2, 5, 4, 6, 9, 11, 12, 13};
// Together with kStep5CopiedClasses this covers the ten classes of kStep4Classes, so mode 2
// follows mode 3 in full: eight classes shared, 0 and 9 copied.
constexpr int32_t kStep5SharedClasses[] = {7, 2, 4, 5, 6, 11, 12, 13};
constexpr int32_t kStep5CopiedClasses[] = {0, 9};
constexpr int32_t kStep6Classes[] = {0, 8, 7, 2, 4, 11, 12, 30, 31, 32, 33, 34, 35, 36, 37,
                                     38, 39, 40, 41, 42, 19, 20, 21, 22, 13, 15};
constexpr int32_t kStep7Classes[] = {9, 0, 8, 7, 4, 2, 30, 31, 32, 33, 34, 35, 36, 37,
                                     38, 39, 40, 41, 42, 19, 20, 21, 22, 15, 11, 12, 13};
constexpr int32_t kStep8Classes[] = {23, 10, 1, 3, 14, 18, 15, 16, 17, 43};

// Order matters: a Share or Copy reads what its source mode holds at that moment, so mode 1 comes
// before mode 0, 3 before 2 and 7 before 6. Nodes added under the source later would not follow.
constexpr ShaderBuildStep kShaderBuildSteps[] = {
    {ShaderBuildKind::Register, 1, 0, nullptr, kStep1Classes},
    {ShaderBuildKind::Share, 0, 1, nullptr, kStep2Classes},
    {ShaderBuildKind::Register, 0, 0, nullptr, kStep3Classes},
    {ShaderBuildKind::Register, 3, 0, nullptr, kStep4Classes},
    {ShaderBuildKind::Share, 2, 3, nullptr, kStep5SharedClasses},
    {ShaderBuildKind::Copy, 2, 3, "+bRadiosity", kStep5CopiedClasses},
    {ShaderBuildKind::Register, 7, 0, nullptr, kStep6Classes},
    {ShaderBuildKind::Copy, 6, 7, "-bShadowMap", kStep7Classes},
    {ShaderBuildKind::RegisterEveryMode, 0, 0, nullptr, kStep8Classes},
};

constexpr int32_t kVariantModeCount = 8;

bool IsMarker(const char* text, const char* marker)
{
    return std::strcmp(text, marker) == 0;
}

/// What a row's markers stand for while one entry is registered.
struct EntryContext {
    const ShaderClassBlock* block;
    int32_t mode;
    int32_t pass;
    int32_t material;
    // The text that "@gen" expands to. It may point into a local buffer of RegisterBlock, so a
    // context must not outlive the registration it is made for.
    const char* gen;
};

/// Builds the plan on a tree and a registry of its own, which no device ever sees: the records it
/// declares and the sets that point at them become the plan's texts and indices, and each piece of
/// device work a renderer's build would do on the way is noted as a step.
class ShaderTableBuilder {
public:
    ShaderVariantPlan Run()
    {
        for (const ShaderBuildStep& step : kShaderBuildSteps)
            RunStep(step);
        return TakePlan();
    }

private:
    void RunStep(const ShaderBuildStep& step)
    {
        switch (step.kind) {
        case ShaderBuildKind::Register:
            for (int32_t geometryClass : step.classes)
                RegisterClass(step.mode, geometryClass);
            break;
        case ShaderBuildKind::Share:
            for (int32_t geometryClass : step.classes) {
                // Two keys without a closing -1: the end of the array ends the path, so the whole
                // class below it is taken.
                const int32_t destination[] = {step.mode, geometryClass};
                const int32_t source[] = {step.sourceMode, geometryClass};
                tree.ShareShaderSubtree(destination, source);
            }
            break;
        case ShaderBuildKind::Copy:
            for (int32_t geometryClass : step.classes)
                CopyClass(step.sourceMode, step.mode, geometryClass, step.text);
            break;
        case ShaderBuildKind::RegisterEveryMode:
            for (int32_t mode = 0; mode < kVariantModeCount; ++mode)
                for (int32_t geometryClass : step.classes)
                    RegisterEveryModeClass(mode, geometryClass);
            break;
        }
    }

    // Takes the first match, lit geometry blocks before world blocks. Mode -1 is compared like any
    // other number; RegisterEveryModeClass uses it to find blocks that are not tied to one mode.
    static const ShaderClassBlock* FindBlock(int32_t mode, int32_t geometryClass)
    {
        for (auto blocks : {LitGeometryShaderBlocks(), WorldShaderBlocks()})
            for (const ShaderClassBlock& block : blocks)
                if (block.mode == mode && block.geometryClass == geometryClass)
                    return &block;
        return nullptr;
    }

    void RegisterClass(int32_t mode, int32_t geometryClass)
    {
        const ShaderClassBlock* block = FindBlock(mode, geometryClass);
        ENGINE_CHECK(block != nullptr, "a build step names a class without shader entries");
        RegisterBlock(*block, mode);
    }

    // Registered for every mode in turn; the scat modes' "bCompil" compiles them during the build.
    void RegisterEveryModeClass(int32_t mode, int32_t geometryClass)
    {
        const ShaderClassBlock* block = FindBlock(-1, geometryClass);
        ENGINE_CHECK(block != nullptr, "a build step names a class without shader entries");
        const char* gen = mode >= kVariantFirstScatMode ? "bCompil" : "";
        // Row masks and flag rules play no part here: each row is registered once per pass and
        // material, under flag key 1.
        for (size_t i = 0; i < block->rows.size(); ++i)
            RegisterRowKeys(*block, block->rows[i], mode, 1, gen);
    }

    // A mask of 0 means no restriction. Otherwise bit i stands for row i: mask 5 keeps rows 0 and
    // 2.
    static bool BlockHasRow(const ShaderClassBlock& block, size_t index)
    {
        return block.rowMask == 0 || (block.rowMask & (1u << index)) != 0;
    }

    // True for a row whose single pass is 6. A row with pass 6 among others counts as ordinary and
    // takes the ordinary text.
    static bool IsOmniOnlyRow(const ShaderEntryRow& row)
    {
        return row.passes == (uint64_t{1} << kVariantOmniOnlyPass);
    }

    void RegisterBlock(const ShaderClassBlock& block, int32_t mode)
    {
        const int32_t geometryClass = block.geometryClass;
        char text[kShaderFlagTextBytes];
        for (size_t i = 0; i < block.rows.size(); ++i) {
            const ShaderEntryRow& row = block.rows[i];
            if (!BlockHasRow(block, i))
                continue;
            if (row.flags == ShaderFlagRule::One) {
                InitModeFlagText(mode, text);
                RegisterRowKeys(block, row, mode, 1, text);
            } else if (row.flags == ShaderFlagRule::Water) {
                if (BuildFeatureFlagText(geometryClass, mode, kVariantWaterFlags, text))
                    RegisterRowKeys(block, row, mode, kVariantWaterFlags, text);
            }
        }
        char omniText[kShaderFlagTextBytes];
        // Nine flag bits give 512 combinations; those that BuildFeatureFlagText refuses for this
        // class and mode get no path.
        for (uint32_t flags = 0; flags < 512; ++flags) {
            if (!BuildFeatureFlagText(geometryClass, mode, flags, text))
                continue;
            BuildOmniOnlyText(geometryClass, mode, flags, omniText);
            // Two rounds over the rows: first the ordinary ones, then those for pass 6 alone. This
            // sets the order in which records are declared and device steps are noted.
            for (int omniOnly = 0; omniOnly < 2; ++omniOnly) {
                for (size_t i = 0; i < block.rows.size(); ++i) {
                    const ShaderEntryRow& row = block.rows[i];
                    const bool looped = row.flags == ShaderFlagRule::All || row.flags == ShaderFlagRule::AllWithBit1;
                    if (!BlockHasRow(block, i) || !looped || IsOmniOnlyRow(row) != (omniOnly == 1))
                        continue;
                    RegisterRowKeys(block, row, mode, flags, omniOnly == 1 ? omniText : text);
                }
            }
        }
    }

    // The pass-6 text leaves out the environment and specular tokens; in mode 0 it also drops the
    // leading "bRadiosity", keeping "bRadiosityNormal".
    static void BuildOmniOnlyText(int32_t geometryClass, int32_t mode, uint32_t flags, char (&text)[kShaderFlagTextBytes])
    {
        // The result of the call below is not looked at, so a terminated string stands ready for
        // the strncat.
        text[0] = '\0';
        // Flags 0x013 become 0x001 here, but the tree path keeps 0x013: combinations that differ
        // only in these bits get the same text under separate keys.
        BuildFeatureFlagText(geometryClass, mode, flags & ~kVariantPass6Bits, text);
        if (mode == static_cast<int32_t>(LightingMode::Radiosity))
            RemoveSubstring(text, "+bRadiosity");
        std::strncat(text, kVariantOmniOnlySuffix, sizeof text - std::strlen(text) - 1);
    }

    void RegisterRowKeys(const ShaderClassBlock& block, const ShaderEntryRow& row, int32_t mode, uint32_t flags,
                         const char* gen)
    {
        // A row with passes 0x5 and materials 0x3 names passes 0 and 2 and materials 0 and 1. With
        // flags 0x001, material 1 drops out and two entries result; with flags 0x002, in a mode
        // that allows the material, there are four.
        for (int32_t pass = 0; pass < 64; ++pass) {
            if ((row.passes & (uint64_t{1} << pass)) == 0)
                continue;
            for (int32_t material = 0; material < 32; ++material) {
                if ((row.materials & (1u << material)) == 0)
                    continue;
                // Environment-map materials exist only for combinations with an environment map.
                if ((material == 1 || material == 2) &&
                    ((flags & 0x002) == 0 || !MaterialAllowedInMode(material, mode)))
                    continue;
                const EntryContext context{&block, mode, pass, material, gen};
                RegisterEntry(context, row, flags);
            }
        }
    }

    void RegisterEntry(const EntryContext& context, const ShaderEntryRow& row, uint32_t flags)
    {
        const int32_t path[] = {context.mode, context.block->geometryClass, context.pass, context.material,
                                static_cast<int32_t>(flags), ShaderSetNode::kNoKey};
        // Finds or makes the nodes for mode, class, pass, material and flags. If the path exists
        // already, AttachShaderSet gives its last node a fresh set, so the later registration
        // wins.
        ShaderSetNode* node = tree.FindTopNode(path[0]);
        for (int i = 1; i < 5; ++i)
            node = tree.FindChildNode(path[i], *node);
        ShaderSet* set = tree.AttachShaderSet(*node);
        // Vertex, pixel, then layout: each of these calls may note a step, so swapping them
        // changes the order of the device work.
        DeclareVertex(context, row.vertex, *set, 0);
        DeclarePixel(context, row.pixel, *set, 0);
        setDeclarations[set] = DeclareDeclaration(*context.block, row.declaration);
        if (row.extra == nullptr)
            return;
        // Every key of the path exists by now, so the lookup returns the set just attached.
        ShaderSet* found = tree.FindShaderSet(path);
        if (found == nullptr)
            return;
        // passCount starts at 1, so the two extras fill slots 1 and 2 and leave it at 3, even
        // where an extra names no program and its slot stays null.
        for (int extra = 0; extra < 2 && found->passCount < ShaderSet::kMaxPasses; ++extra) {
            DeclareVertex(context, row.extra->vertex[extra], *found, found->passCount);
            DeclarePixel(context, row.extra->pixel[extra], *found, found->passCount);
            ++found->passCount;
        }
    }

    // The markers pick a program of the class block, or for "@pp" one chosen by the pass. Other
    // source text is taken as it stands, with the row's own entry point.
    static ShaderBlockProgram ResolveProgram(const EntryContext& context, const ShaderProgramRow& row)
    {
        if (row.source == nullptr)
            return {};
        if (IsMarker(row.source, "@V"))
            return context.block->main;
        if (IsMarker(row.source, "@O"))
            return context.block->omni;
        if (IsMarker(row.source, "@S"))
            return context.block->shadow;
        if (IsMarker(row.source, "@pp"))
            return PostProcessProgram(context.pass);
        return {row.source, row.entryPoint};
    }

    // For materials 17 and 19 a shadow pass swaps the usual tokens for "bShadowNoUV": 19 gives
    // "bColoured" normally and "bShadowNoUV" there. Material 20 adds "bBroken" in both cases.
    void AppendMaterialTokens(int32_t material, bool shadowPass)
    {
        switch (material) {
        case 17:
            if (shadowPass) {
                strings.push_back("bShadowNoUV");
            } else {
                strings.push_back("bColoured");
                strings.push_back("bBroken");
            }
            break;
        case 19:
            strings.push_back(shadowPass ? "bShadowNoUV" : "bColoured");
            break;
        case 20:
            strings.push_back("bBroken");
            break;
        default:
            break;
        }
    }

    // Refills the shared strings list for one program, in the order of the row, so its content is
    // good until the next call. A null ends the row early, and an empty "@gen" or a missing prefix
    // adds no entry.
    void ExpandStrings(const EntryContext& context, const ShaderProgramRow& row)
    {
        strings.clear();
        for (const char* text : row.strings) {
            if (text == nullptr)
                break;
            if (text[0] != '@') {
                strings.push_back(text);
            } else if (IsMarker(text, "@gen")) {
                if (context.gen[0] != '\0')
                    strings.push_back(context.gen);
            } else if (IsMarker(text, "@pre")) {
                if (context.block->prefix != nullptr)
                    strings.push_back(context.block->prefix);
            } else if (IsMarker(text, "@mat") || IsMarker(text, "@shadow")) {
                AppendMaterialTokens(context.material, IsMarker(text, "@shadow"));
            } else {
                // What is left has to be "@x" or "@x3". Both add the block's own strings; "@x3"
                // leaves out "bNoSlice3", so a block holding that and one other string adds just
                // the other.
                const bool withoutSlice3 = IsMarker(text, "@x3");
                ENGINE_CHECK(withoutSlice3 || IsMarker(text, "@x"), "unknown marker in a shader entry row");
                for (const char* own : context.block->pixelStrings)
                    if (own != nullptr && !(withoutSlice3 && IsMarker(own, "bNoSlice3")))
                        strings.push_back(own);
            }
        }
    }

    void DeclareVertex(const EntryContext& context, const ShaderProgramRow& row, ShaderSet& set, int32_t pass)
    {
        const ShaderBlockProgram program = ResolveProgram(context, row);
        // The resolved source is tested, not the row's, so a marker that leads to an empty block
        // program also gives a null slot.
        if (program.source == nullptr) {
            set.vertexPrograms[pass] = nullptr;
            return;
        }
        ExpandStrings(context, row);
        bool atOnce = false;
        std::string refusal;
        set.vertexPrograms[pass] =
            shaders.DeclareVertexRecord(program.source, program.entryPoint, strings, atOnce, refusal);
        NoteDeclaration(set.vertexPrograms[pass], ShaderVariantPlan::StepKind::LoadVertex, atOnce, refusal, set, pass);
    }

    void DeclarePixel(const EntryContext& context, const ShaderProgramRow& row, ShaderSet& set, int32_t pass)
    {
        const ShaderBlockProgram program = ResolveProgram(context, row);
        if (program.source == nullptr) {
            set.pixelPrograms[pass] = nullptr;
            return;
        }
        ExpandStrings(context, row);
        bool atOnce = false;
        std::string refusal;
        set.pixelPrograms[pass] =
            shaders.DeclarePixelRecord(program.source, program.entryPoint, strings, atOnce, refusal);
        NoteDeclaration(set.pixelPrograms[pass], ShaderVariantPlan::StepKind::LoadPixel, atOnce, refusal, set, pass);
    }

    // A refusal is logged where the declaration stands; a program compiled at once is loaded there.
    void NoteDeclaration(const ShaderDecl_Z* program, ShaderVariantPlan::StepKind load, bool atOnce,
                         std::string& refusal, const ShaderSet& set, int32_t pass)
    {
        if (program == nullptr) {
            steps.push_back({ShaderVariantPlan::StepKind::Refusal, static_cast<int32_t>(plan.refusals.size()), nullptr,
                             nullptr, 0});
            plan.refusals.push_back(std::move(refusal));
        } else if (atOnce) {
            // The record is held by pointer, with index -1, until TakePlan looks up its number. A
            // program that is neither refused nor compiled at once notes nothing.
            steps.push_back({load, -1, program, &set, pass});
        }
    }

    // Returns the layout's index in the plan's declarations. Many sets can name one layout, but
    // only its first use adds it and notes the device step; a repeat gets the index given then.
    int32_t DeclareDeclaration(const ShaderClassBlock& block, const char* name)
    {
        if (IsMarker(name, "main"))
            name = block.mainDeclaration;
        else if (IsMarker(name, "water"))
            name = block.waterDeclaration;
        else if (IsMarker(name, "shadow"))
            name = block.shadowDeclaration;
        ENGINE_CHECK(name != nullptr, "a shader entry row names a declaration its class lacks");
        for (const NamedVertexFormat& format : AllVertexFormats()) {
            if (std::strcmp(format.name, name) != 0)
                continue;
            const auto [at, first] = declarationIndex.emplace(&format, static_cast<int32_t>(plan.declarations.size()));
            if (first) {
                steps.push_back({ShaderVariantPlan::StepKind::Declaration, at->second, nullptr, nullptr, 0});
                plan.declarations.push_back(&format);
            }
            return at->second;
        }
        ENGINE_CHECK(false, "a shader entry row names an unknown vertex layout");
        return -1;
    }

    // The copies keep each old program's source and entry point and read its normalised flag text
    // back ("#" separates its tokens) followed by the step's text.
    void CopyClass(int32_t sourceMode, int32_t mode, int32_t geometryClass, const char* text)
    {
        ShaderSetList oldSets;
        ShaderSetList newSets;
        const int32_t destination[] = {mode, geometryClass};
        const int32_t source[] = {sourceMode, geometryClass};
        tree.CopyShaderSubtree(destination, source, true, &oldSets, &newSets);
        // The lists run in step: newSets[i] is the fresh set made for oldSets[i]. A class without
        // sets in the source mode leaves both empty.
        for (uint32_t i = 0; i < oldSets.GetCount(); ++i) {
            const ShaderSet& from = *oldSets[i];
            ShaderSet& to = *newSets[i];
            for (int32_t pass = 0; pass < from.passCount; ++pass) {
                // Pixel goes before vertex here, the reverse of RegisterEntry, and the noted steps
                // follow that order.
                to.pixelPrograms[pass] = CopyProgram(from.pixelPrograms[pass], text, to, pass);
                to.vertexPrograms[pass] = CopyProgram(from.vertexPrograms[pass], text, to, pass);
            }
            // The copy takes over the old layout index, so no further declaration step is needed.
            setDeclarations[&to] = DeclarationOf(from);
        }
    }

    template <class Decl>
    Decl* CopyProgram(const Decl* from, const char* text, const ShaderSet& set, int32_t pass)
    {
        if (from == nullptr)
            return nullptr;
        const char* const list[] = {from->flagText, text};
        bool atOnce = false;
        std::string refusal;
        Decl* program = nullptr;
        if constexpr (std::is_same_v<Decl, PShaderDecl_Z>) {
            program = shaders.DeclarePixelRecord(from->sourceName, from->entryPoint, list, atOnce, refusal);
            NoteDeclaration(program, ShaderVariantPlan::StepKind::LoadPixel, atOnce, refusal, set, pass);
        } else {
            program = shaders.DeclareVertexRecord(from->sourceName, from->entryPoint, list, atOnce, refusal);
            NoteDeclaration(program, ShaderVariantPlan::StepKind::LoadVertex, atOnce, refusal, set, pass);
        }
        return program;
    }

    int32_t DeclarationOf(const ShaderSet& set) const
    {
        const auto found = setDeclarations.find(&set);
        return found != setDeclarations.end() ? found->second : -1;
    }

    // The tree and the records by index: the plan keeps no pointer into this builder.
    ShaderVariantPlan TakePlan()
    {
        shaders.ClearDeclarationTables();
        // One map serves both kinds, because records differ in address. The numbers start from 0
        // for each kind, and the slot or the step's kind tells which list is meant.
        std::unordered_map<const ShaderDecl_Z*, int32_t> recordIndex;
        for (uint32_t i = 0; i < shaders.PixelCount(); ++i) {
            recordIndex.emplace(&shaders.PixelAt(i), static_cast<int32_t>(i));
            plan.pixels.push_back(ShaderRegistry::TextOf(shaders.PixelAt(i)));
        }
        for (uint32_t i = 0; i < shaders.VertexCount(); ++i) {
            recordIndex.emplace(&shaders.VertexAt(i), static_cast<int32_t>(i));
            plan.vertices.push_back(ShaderRegistry::TextOf(shaders.VertexAt(i)));
        }
        const auto indexOf = [&recordIndex](const ShaderDecl_Z* program) {
            return program != nullptr ? recordIndex.at(program) : -1;
        };
        std::unordered_map<const ShaderSet*, int32_t> setIndex;
        plan.sets.reserve(tree.SetCount());
        // Goes through the pool, not the tree, so a set displaced by a later AttachShaderSet keeps
        // its place and the indices match those ExportNodes writes.
        for (uint32_t i = 0; i < tree.SetCount(); ++i) {
            const ShaderSet& from = tree.SetAt(i);
            setIndex.emplace(&from, static_cast<int32_t>(i));
            ShaderVariantPlan::Set& to = plan.sets.emplace_back();
            to.passCount = from.passCount;
            to.declaration = DeclarationOf(from);
            for (int32_t pass = 0; pass < ShaderSet::kMaxPasses; ++pass) {
                to.pixel[pass] = indexOf(from.pixelPrograms[pass]);
                to.vertex[pass] = indexOf(from.vertexPrograms[pass]);
            }
        }
        plan.firstTop = tree.ExportNodes(plan.nodes);
        for (const PendingStep& pending : steps) {
            ShaderVariantPlan::Step& step = plan.steps.emplace_back();
            step.kind = pending.kind;
            // A load step carries a program and gets its record index here; declaration and
            // refusal steps already hold theirs.
            step.index = pending.program != nullptr ? indexOf(pending.program) : pending.index;
            step.set = pending.set != nullptr ? setIndex.at(pending.set) : -1;
            step.pass = pending.pass;
        }
        // plan is a member, so without std::move it would be copied. The move leaves it spent,
        // which makes a builder good for one Run.
        return std::move(plan);
    }

    /// A step while the builder's pointers still stand for the plan's indices.
    struct PendingStep {
        ShaderVariantPlan::StepKind kind;
        int32_t index;
        const ShaderDecl_Z* program;
        const ShaderSet* set;
        int32_t pass;
    };

    ShaderSetTree tree;
    ShaderRegistry shaders;
    ShaderVariantPlan plan;
    std::vector<PendingStep> steps;
    // Kept beside the sets because ShaderSet::vertexDeclaration points at a registry entry, which
    // the builder, having no device, cannot supply.
    std::unordered_map<const ShaderSet*, int32_t> setDeclarations;
    std::unordered_map<const NamedVertexFormat*, int32_t> declarationIndex;
    std::vector<const char*> strings;
};

} // namespace

ShaderVariantPlan BuildShaderVariantPlan()
{
    return ShaderTableBuilder().Run();
}

// The first call builds the plan, and a thread that calls meanwhile waits for it. Later calls
// return the same object, so the reference may be kept.
const ShaderVariantPlan& SharedShaderVariantPlan()
{
    static const ShaderVariantPlan plan = BuildShaderVariantPlan();
    return plan;
}

// The renderer's tree has to be empty at this point, as ImportNodes checks.
void BuildShaderVariantTable(D3D_Renderer_Z& renderer)
{
    SharedShaderVariantPlan().ApplyTo(renderer);
}
