/*
 * Replays a finished plan on one renderer. Records go into the registry first, then the tree gets
 * its nodes and sets with their program pointers, then the steps do the device work, and last the
 * sets receive the vertex declarations those steps made.
 */
#include "platform/device/ShaderVariantPlan.h"

#include "engine/kernel/Log_Z.h"
#include "platform/device/D3D_Renderer_Z.h"

void ShaderVariantPlan::ApplyTo(D3D_Renderer_Z& renderer) const
{
    ShaderRegistry& shaders = renderer.GetShaders();
    ShaderSetTree& tree = renderer.GetShaderSets();
    // Counted before the append: if the registry already holds 10 pixel records, plan index 3
    // means record 13.
    const uint32_t pixelBase = shaders.PixelCount();
    const uint32_t vertexBase = shaders.VertexCount();
    shaders.AppendPixelRecords(pixels);
    shaders.AppendVertexRecords(vertices);
    const auto pixelAt = [&](int32_t index) {
        return index >= 0 ? &shaders.PixelAt(pixelBase + static_cast<uint32_t>(index)) : nullptr;
    };
    const auto vertexAt = [&](int32_t index) {
        return index >= 0 ? &shaders.VertexAt(vertexBase + static_cast<uint32_t>(index)) : nullptr;
    };
    tree.ImportNodes(nodes, firstTop, static_cast<uint32_t>(sets.size()));
    for (uint32_t i = 0; i < sets.size(); ++i) {
        const Set& from = sets[i];
        ShaderSet& to = tree.SetAt(i);
        to.passCount = from.passCount;
        // Filled before the steps run, because a failed load clears its slot again.
        for (int32_t pass = 0; pass < ShaderSet::kMaxPasses; ++pass) {
            to.pixelPrograms[pass] = pixelAt(from.pixel[pass]);
            to.vertexPrograms[pass] = vertexAt(from.vertex[pass]);
        }
    }
    // The device work in the build's order: a program compiled at once that fails leaves its slot empty,
    // as its declaration would have returned no program.
    std::vector<VertexDeclRegistry::Entry*> made(declarations.size(), nullptr);
    const ShaderTarget target = renderer.GetShaderTarget();
    for (const Step& step : steps) {
        switch (step.kind) {
        case StepKind::Declaration: {
            const NamedVertexFormat& format = *declarations[static_cast<size_t>(step.index)];
            made[static_cast<size_t>(step.index)] = renderer.DeclareVertexDecl(format.elements(), format.name);
            break;
        }
        case StepKind::LoadPixel:
            // A failure empties just the slot the step names; another set that points at the same
            // record keeps its pointer.
            if (!shaders.LoadPixelShader(target, *pixelAt(step.index)))
                tree.SetAt(static_cast<uint32_t>(step.set)).pixelPrograms[step.pass] = nullptr;
            break;
        case StepKind::LoadVertex:
            if (!shaders.LoadVertexShader(target, *vertexAt(step.index)))
                tree.SetAt(static_cast<uint32_t>(step.set)).vertexPrograms[step.pass] = nullptr;
            break;
        case StepKind::Refusal:
            LogF(kLogChannel, 0, "%s", refusals[static_cast<size_t>(step.index)].c_str());
            break;
        }
    }
    // Waits for the loop above, as made is filled by its Declaration steps. A set without a layout
    // keeps the null of a fresh set.
    for (uint32_t i = 0; i < sets.size(); ++i)
        if (sets[i].declaration >= 0)
            tree.SetAt(i).vertexDeclaration = made[static_cast<size_t>(sets[i].declaration)];
}
