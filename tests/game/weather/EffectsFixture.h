#pragma once

#include "engine/kernel/Globals.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/render/PrimitiveRecord.h"
#include "engine/render/RenderPackets.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Node_Z.h"
#include "game/weather/FxDebugFlags.h"
#include "game/weather/SpecialEffectsBaseEmitter_G.h"
#include "game/weather/SpecialEffectsManager_G.h"
#include "game/weather/SpecialEffectsParticle_G.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/ViewportLocalPlayer.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

/// A renderer without a back end that remembers every record it is given with the draw state it
/// was given in.
class RecordingRenderer : public Renderer_Z {
public:
    struct Submitted {
        const PrimitiveRecord* primitive;
        uint8_t layer;
        uint8_t drawKind;
        uint8_t passValue;
        uint8_t subKind;
        uint16_t stateFlags;
        float depth;
    };
    /// Light packets are kept and made current, as a back end does (the others go to the base's
    /// scratch packet).
    ObjConstant_Z* AllocPacket(PacketType type) override
    {
        if (type != PacketType::Light)
            return Renderer_Z::AllocPacket(type);
        LightConstant_Z& packet = lightPackets.emplace_back();
        GetDrawState().packets.Set(type, &packet);
        return &packet;
    }
    int32_t BeginDrawRecord(PrimitiveRecord* primitive, uint8_t option) override
    {
        const DrawState& s = GetDrawState();
        submitted.push_back({primitive, option, s.drawKind, s.passValue, s.subKind, s.renderStateMask, s.depthKey});
        return static_cast<int32_t>(submitted.size()) - 1;
    }
    /// The records submitted with that draw kind.
    std::vector<Submitted> OfKind(uint8_t kind) const
    {
        std::vector<Submitted> out;
        for (const Submitted& s : submitted)
            if (s.drawKind == kind)
                out.push_back(s);
        return out;
    }
    void SetWorldMatrix(const Mat4x4& matrix, const Mat4x4*) override { lastWorld = matrix; }
    VertexBuffer_Z* CreateVertexBuffer(uint32_t size, uint32_t flags) override
    {
        lastVertexBufferSize = size;
        return Renderer_Z::CreateVertexBuffer(size, flags);
    }
    uint32_t lastVertexBufferSize = 0;
    std::vector<Submitted> submitted;
    std::deque<LightConstant_Z> lightPackets;
    Mat4x4 lastWorld = Mat4x4::Identity();
};

/// A local player that is only a camera node at a chosen place.
class CameraOnlyPlayer : public ViewportLocalPlayer {
public:
    Node_Z* GetCameraNode() override { return present ? &node : nullptr; }
    void Place(const Vec3f& p)
    {
        Mat4x4 m = Mat4x4::Identity();
        m.SetTranslation(p);
        node.SetWorldMatrix(m);
    }
    Mat4x4Buffer_Z pool;
    ScopedSlot<Mat4x4Buffer_Z> poolSlot{gData.matrixBuffer1, &pool};
    Node_Z node;
    bool present = true;
};

/// Every update and draw of the test emitters, in order: "U name" and "D name".
inline std::vector<std::string>& EmitterLog()
{
    static std::vector<std::string> log;
    return log;
}

/// An emitter of the least base that draws its particles as sprites and logs its calls.
class LoggingEmitter : public SpecialEffectsBaseEmitter_G {
public:
    LoggingEmitter(std::string name, int32_t layer = kDefaultLayer, Vec3f at = {}) : name(std::move(name))
    {
        drawLayer = layer;
        position = at;
    }
    ~LoggingEmitter() override { EmitterLog().push_back("X " + name); }
    void Update(float) override { EmitterLog().push_back("U " + name); }
    void Draw(SpecialEffectsManager_G& manager) override
    {
        EmitterLog().push_back("D " + name);
        manager.AppendParticles(particles.data(), static_cast<int32_t>(particles.size()), drawLayer, material, 0);
    }
    std::string name;
    std::vector<SpecialEffectsParticle_G> particles;
    int32_t material = 3;
};

/// A manager on a recording renderer, initialised, with a camera at the origin; the effects drawn
/// switch and the log are restored.
class EffectsTest : public ::testing::Test {
protected:
    RecordingRenderer renderer;
    ScopedSlot<Renderer_Z> rendererSlot{gData.renderer, &renderer};
    CameraOnlyPlayer player;
    SpecialEffectsManager_G manager;
    DrawContext view;

    void SetUp() override
    {
        EmitterLog().clear();
        gFxDebugFlags = FxDebugFlags{};
        player.Place({0.0f, 0.0f, 0.0f});
        manager.makesUniqueEmitters = 0;
        manager.Init();
    }
    void TearDown() override { gFxDebugFlags = FxDebugFlags{}; }

    LoggingEmitter* AddEmitter(const char* name, int32_t layer = 31, bool main = true, Vec3f at = {})
    {
        auto* e = new LoggingEmitter(name, layer, at);
        manager.AddEmitter(main, e);
        return e;
    }
    std::vector<std::string> Names(const DynArray_Z<SpecialEffectsBaseEmitter_G*, 8>& list) const
    {
        std::vector<std::string> out;
        for (SpecialEffectsBaseEmitter_G* e : list)
            out.push_back(static_cast<LoggingEmitter*>(e)->name);
        return out;
    }
    /// One frame: an update of dt, then one draw.
    void Frame(float dt = 0.1f)
    {
        manager.Update(dt);
        manager.Draw(view);
    }
};
