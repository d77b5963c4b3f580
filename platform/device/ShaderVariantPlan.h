#pragma once

#include "platform/device/ShaderRegistry.h"
#include "platform/device/ShaderSetTree.h"
#include "platform/device/VertexFormats.h"

#include <cstdint>
#include <string>
#include <vector>

class D3D_Renderer_Z;

/// The shader variant table without any device object: the set tree by index, the texts of every
/// program record in declaration order, and the device work of the build (the vertex declarations
/// it makes, the programs it compiles at once, the refusals it logs) in the order the build does it.
/// The builder (ShaderVariantTable.cpp) makes one a process; every device renderer then copies it
/// into its own tree and registry, which costs a small part of declaring tens of thousands of
/// programs again. Never changed once made, so any thread may read it.
class ShaderVariantPlan {
public:
    /// A set with its programs as record indices (-1: none) and its vertex layout as an index into
    /// the plan's declarations (-1: none).
    struct Set {
        int32_t passCount = 1;
        int32_t declaration = -1;
        int32_t pixel[ShaderSet::kMaxPasses] = {-1, -1, -1};
        int32_t vertex[ShaderSet::kMaxPasses] = {-1, -1, -1};
    };

    enum class StepKind : uint8_t {
        Declaration,    ///< the device's vertex declaration of declarations[index]
        LoadPixel,      ///< the load at once of pixel record index; on failure the set's slot stays empty
        LoadVertex,     ///< the same for a vertex record
        Refusal,        ///< the log line refusals[index]
    };

    /// One piece of the build's device work; set and pass name the slot a failed load empties.
    struct Step {
        StepKind kind = StepKind::Declaration;
        int32_t index = -1;
        int32_t set = -1;
        int32_t pass = 0;
    };

    /// Fills the renderer's empty tree and appends the records to its registry (as ReleaseShaderObjects
    /// leaves them), then does the device work in the build's order. Main thread.
    void ApplyTo(D3D_Renderer_Z& renderer) const;

    std::vector<ShaderRecordText> pixels;
    std::vector<ShaderRecordText> vertices;
    std::vector<IndexedShaderSetNode> nodes;
    int32_t firstTop = -1;
    std::vector<Set> sets;
    std::vector<const NamedVertexFormat*> declarations;    ///< in the order of their first use
    std::vector<Step> steps;
    std::vector<std::string> refusals;
};
