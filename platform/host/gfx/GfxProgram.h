#pragma once

#include "platform/host/gfx/GfxResourceSink.h"
#include "platform/host/gfx/GfxTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace host {

/// A compiled vertex or pixel program. A pixel program's samplers and constants are found by
/// name: each sampler has a stage and each constant a first register and a register count (a
/// matrix takes four registers, one column each; an array one register per element). Vertex
/// programs read the shared constant registers directly and bind nothing by name.
class GfxProgram {
public:
    struct Sampler {
        std::string name;
        uint32_t stage = 0;
    };
    struct Constant {
        std::string name;
        uint32_t firstRegister = 0;
        uint32_t registerCount = 0;
    };

    GfxProgram(GfxResourceSink& sink, uint32_t id, GfxProgramStage stage, std::string entryPoint)
        : sink(sink), id(id), stage(stage), entryPoint(std::move(entryPoint))
    {
    }
    ~GfxProgram() { sink.ResourceReleased(GfxResourceKind::Program, id, backendName); }
    GfxProgram(const GfxProgram&) = delete;
    GfxProgram& operator=(const GfxProgram&) = delete;

    uint32_t Id() const { return id; }
    GfxProgramStage Stage() const { return stage; }
    const std::string& EntryPoint() const { return entryPoint; }

    /// Sampler stage of the name, or -1 when the program has no such sampler.
    int32_t FindSampler(const std::string& name) const;
    /// First register of the named constant, or -1.
    int32_t FindConstant(const std::string& name) const;

    std::vector<Sampler> samplers;
    std::vector<Constant> constants;
    uint32_t backendName = 0;

private:
    GfxResourceSink& sink;
    uint32_t id;
    GfxProgramStage stage;
    std::string entryPoint;
};

} // namespace host
