#include "game/cutscene/RtcScriptAgent_G.h"

#include "game/agents/AgentParam.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/SoundManager_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"
#include "engine/text/TextTable.h"
#include "engine/world/World_Z.h"
#include "game/level/MissionManager_G.h"
#include "game/level/ModuleManagers.h"
#include "game/cutscene/RtcScripted_G.h"
#include "game/level/ScriptManager_G.h"
#include "game/player/PlayerAgents.h"
#include "game/player/PlayerClasses.h"
#include "game/weather/WeatherClasses.h"

#include <cstdio>
#include <limits>

namespace {

constexpr uint32_t kRtcOmniPicked = 0x8000000u;
constexpr uint32_t kRtcOmniExcluded = 0x10000000u;
constexpr uint32_t kRtcOmniSwitch = 0x400000u;
constexpr float kRtcDaylightHides = 0.8f;

int32_t RtcLow(uint32_t a)
{
    return static_cast<int32_t>(a & 0xFFFFu);
}

int32_t RtcHigh(uint32_t a)
{
    return static_cast<int32_t>(a >> 16);
}

Vec3f RtcPlayerZeroPoint()
{
    const ScriptManager_G* module = gData.scriptManager;
    const auto* player = module != nullptr ? dynamic_cast<const Agent_Z*>(module->GetGamePlayer(0).Get()) : nullptr;
    const auto* node = player != nullptr ? dynamic_cast<const Node_Z*>(player->GetNode().Get()) : nullptr;
    return node != nullptr ? RtcNodePosition(*node) : Vec3f{};
}

CreaturesMove_G* RtcTargetMove(uint32_t key)
{
    const auto* creature = dynamic_cast<const Creatures_G*>(ResolveRtcTarget(key).Get());
    return creature != nullptr ? dynamic_cast<CreaturesMove_G*>(creature->GetMove().Get()) : nullptr;
}

Node_Z* RtcWorldRoot(Handle_Z gameHandle)
{
    const auto* game = dynamic_cast<const Game_Z*>(gameHandle.Get());
    const auto* scene = game != nullptr ? dynamic_cast<const World_Z*>(game->GetWorld().Get()) : nullptr;
    return scene != nullptr ? scene->GetRoot() : nullptr;
}

CameraMove_G* RtcFirstCamera(Handle_Z gameHandle)
{
    const auto* game = dynamic_cast<const Game_Z*>(gameHandle.Get());
    const auto* camera = game != nullptr ? dynamic_cast<const CameraAgent_G*>(game->GetCameraAgent(0).Get()) : nullptr;
    return camera != nullptr ? dynamic_cast<CameraMove_G*>(camera->cameraMove.Get()) : nullptr;
}

} // namespace

Node_Z* FindNearestMarkerNode(Handle_Z gameHandle, uint32_t key, bool hiddenAllowed)
{
    Node_Z* root = RtcWorldRoot(gameHandle);
    if (root == nullptr)
        return nullptr;
    DynArray_Z<Handle_Z, 32> markers;
    root->CollectByType(markers, static_cast<uint16_t>(ObjectType::Lod), false);
    const Vec3f from = RtcPlayerZeroPoint();
    Node_Z* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const Handle_Z handle : markers) {
        auto* node = dynamic_cast<Node_Z*>(handle.Get());
        if (node == nullptr || node->object == nullptr || node->object->GetNameKey() != key)
            continue;
        if ((!hiddenAllowed && (node->flags & Node_Z::kHidden)) || (node->flags & Node_Z::kNoDisplayGrid))
            continue;
        const float distance = (RtcNodePosition(*node) - from).LengthSq();
        if (distance < best) {
            best = distance;
            nearest = node;
        }
    }
    return nearest;
}

Handle_Z ResolveRtcTarget(uint32_t key)
{
    const ScriptManager_G* module = gData.scriptManager;
    if (module == nullptr || key == NameKeyOf("DUMMY"))
        return Handle_Z();
    if (key == 0 || key == NameKeyOf("P0"))
        return module->GetGamePlayer(0);
    if (key == NameKeyOf("P1"))
        return module->GetGamePlayer(1);
    const Vec3f from = RtcPlayerZeroPoint();
    Handle_Z nearest;
    float best = std::numeric_limits<float>::max();
    for (const ScriptManager_G::TrackedAgent& tracked : module->Agents()) {
        const auto* creature = dynamic_cast<const Creatures_G*>(tracked.agent.Get());
        const auto* node = creature != nullptr ? dynamic_cast<const Node_Z*>(creature->GetNode().Get()) : nullptr;
        if (node == nullptr || node->GetNameKey() != key)
            continue;
        const float distance = (RtcNodePosition(*node) - from).LengthSq();
        if (distance < best) {
            best = distance;
            nearest = tracked.agent;
        }
    }
    return nearest;
}

void RtcScriptAgent_G::AddAction(float eventTime, bool alwaysQueued, const RtcAction& action)
{
    if (alwaysQueued || eventTime <= kQueuedUntil) {
        actions.push_back(action);
        return;
    }
    RunHandler(action.kind, RtcAction{-1, action.a, action.b, action.c, action.f, action.d}, fast != 0);
}

void RtcScriptAgent_G::OnFade(const FiredEventRecord& record)
{
    struct FadeKinds {
        uint32_t type;
        int32_t first;
        int32_t second;
    };
    static constexpr FadeKinds kFades[] = {{1, 27, -1}, {2, 26, -1}, {4, 26, 27}, {5, 29, -1},
                                           {6, 28, -1}, {8, 27, -1}, {9, 26, -1}};
    for (const FadeKinds& fade : kFades) {
        if (fade.type != record.a)
            continue;
        const float variant = record.a >= 5 ? 1.0f : 0.0f;
        AddAction(record.time, false, RtcAction{fade.first, {}, {}, nullptr, variant, -1});
        if (fade.second >= 0)
            AddAction(record.time, false, RtcAction{fade.second, {}, {}, nullptr, variant, -1});
        return;
    }
}

void RtcScriptAgent_G::OnCameraCut(const FiredEventRecord& record)
{
    cameraState = 1;
    if (!firstCameraPending)
        return;
    firstCameraPending = 0;
    flags &= ~kKeepGameCamera;
    RtcScripted_G* player = Scripted();
    if (player == nullptr)
        return;
    player->ClearPlayFlags(RtcPlayer_Z::kKeepViewportCamera);
    if (CameraMove_G* camera = RtcFirstCamera(world))
        camera->viewportIndex = GetViewport();
    player->SetCameraAtTime(record.time);
}

void RtcScriptAgent_G::OnMissionCommand(const FiredEventRecord& record, bool skipping)
{
    MissionManager_G* missions = gData.scriptManager != nullptr
                                     ? gData.scriptManager->GameManagerAs<MissionManager_G>(GameManagerSlot::Mission)
                                     : nullptr;
    if (skipping || missions == nullptr)
        return;
    const bool vetoed = missions->RtcCommandHook(record.code, GetHandle());
    if (record.code != 257 || vetoed)
        return;
    if (auto* game = dynamic_cast<Game_Z*>(world.Get()))
        if (auto* other = dynamic_cast<RtcAgent_Z*>(game->FindRtcAgent(record.d).Get()))
            other->Play(GetViewport());
}

void RtcScriptAgent_G::OnCameraHold(int32_t code)
{
    CameraMove_G* camera = RtcFirstCamera(world);
    if (code == 230) {
        if (camera != nullptr) {
            camera->SetHold(0, false);
            camera->StartBlendFromOutput();
        }
        cameraRestored = 1;
        cameraState = 0;
        return;
    }
    if (camera != nullptr)
        camera->SetHold(code == 231 ? 0 : 1, true);
    cameraOverride = 1;
}

void RtcScriptAgent_G::SwitchOmniLights(bool on)
{
    Node_Z* root = RtcWorldRoot(world);
    if (root == nullptr)
        return;
    DynArray_Z<Handle_Z, 32> omnis;
    root->CollectByType(omnis, static_cast<uint16_t>(ObjectType::Omni), false);
    for (const Handle_Z handle : omnis) {
        const auto* node = dynamic_cast<const Node_Z*>(handle.Get());
        Object_Z* light = node != nullptr ? node->object : nullptr;
        if (light == nullptr || !(light->flags & kRtcOmniPicked) || (light->flags & kRtcOmniExcluded))
            continue;
        light->flags = on ? (light->flags | kRtcOmniSwitch) : (light->flags & ~kRtcOmniSwitch);
    }
}

void RtcScriptAgent_G::OnCommand(const FiredEventRecord& record, bool skipping)
{
    const float t = record.time;
    const Handle_Z low = GetDefined(RtcLow(record.a));
    const Handle_Z high = GetDefined(RtcHigh(record.a));
    const bool early = t <= kQueuedUntil;
    switch (record.code) {
    case RtcPlayer_Z::kLoopBackCode:
        if (RtcScripted_G* player = Scripted(); player && (player->GetPlayFlags() & RtcPlayer_Z::kLoopControlOff))
            player->ClearPlayFlags(RtcPlayer_Z::kLoopControlOff | RtcPlayer_Z::kLoopMarkSeen);
        return;
    case RtcPlayer_Z::kCommandCode:
        RunHandler(kActionDialogue, RtcAction{-1, record.node, {}, nullptr, record.c, static_cast<int32_t>(record.a)},
                   fast != 0);
        return;
    case RtcPlayer_Z::kCommandAheadCode:
        if (gData.soundManager != nullptr) {
            char name[32];
            std::snprintf(name, sizeof(name), "TT %d", static_cast<int32_t>(record.a));
            gData.soundManager->LoadDialog(name);
        }
        return;
    case RtcPlayer_Z::kCameraCutCode:
        OnCameraCut(record);
        return;
    case 130:
        if (record.a < static_cast<uint32_t>(kDefinedObjects))
            defined[record.a] = ResolveObjectKey(record.d, true);
        return;
    case 131:
        if (record.d == NameKeyOf("CAMERA"))
            AddAction(t, true, RtcAction{0, low, {}, "CAMERA", 0.0f, -1});
        else
            AddAction(t, true, RtcAction{0, low, high, nullptr, 0.0f, -1});
        return;
    case 132:
    case 133:
        if (const Handle_Z object = ResolveObjectKey(record.d, true); object.Get() != nullptr)
            AddAction(t, false, RtcAction{record.code == 132 ? 1 : 2, object, {}, nullptr, 0.0f, -1});
        return;
    case 134:
        AddAction(t, false, RtcAction{record.a == 1 ? 13 : 14, {}, {}, nullptr, 0.0f, -1});
        return;
    case 135:
        AddAction(t, false,
                  RtcAction{4, low, {}, nullptr,
                            record.d == NameKeyOf("PURSUIT") ? 3.0f : static_cast<float>(RtcLow(record.a)), -1});
        return;
    case 136:
    case 137:
    case 140:
    case 141: {
        const int32_t kind = record.code == 136 ? 5 : record.code == 137 ? 7 : record.code == 140 ? 6 : 3;
        const float distance = record.d == NameKeyOf("NEAR") ? 0.0f : record.d == NameKeyOf("FAR") ? 2.0f : 1.0f;
        AddAction(t, true, RtcAction{kind, low, high, nullptr, distance, -1});
        return;
    }
    case 138:
        AddAction(t, true, RtcAction{8, low, high, nullptr, 0.0f, -1});
        return;
    case 139:
        AddAction(t, true, RtcAction{9, low, high, nullptr, record.c, -1});
        return;
    case 142:
    case 143:
        AddAction(t, true, RtcAction{record.code == 142 ? 10 : 11, {}, {}, nullptr, 0.0f, -1});
        return;
    case 144:
    case 157:
        AddAction(t, true, RtcAction{record.code == 144 ? 12 : 32, low, {}, nullptr,
                                     static_cast<float>(RtcHigh(record.a)), -1});
        return;
    case 145:
        if (const Handle_Z walker = ResolveObjectKey(record.d, true); walker.Get() != nullptr)
            AddAction(t, true, RtcAction{kActionGoto, walker, low, nullptr, RtcHigh(record.a) * 0.01f, -1});
        return;
    case 146:
        AddAction(t, true, RtcAction{16, {}, {}, nullptr, 0.0f, -1});
        return;
    case 147:
        if (early)
            AddAction(t, true, RtcAction{18, {}, {}, nullptr, 0.0f, -1});
        return;
    case 148:
        AddAction(t, true, RtcAction{19, {}, {}, nullptr, static_cast<float>(record.a), -1});
        return;
    case 149:
        AddAction(t, false, RtcAction{17, {}, {}, nullptr, record.c, -1});
        return;
    case kEndCode:
        AddAction(t, true, RtcAction{kActionEnd, {}, {}, nullptr, 0.0f, -1});
        return;
    case 151:
        skipAllowed = 0;
        return;
    case 152:
        OnFade(record);
        return;
    case 153:
        AddAction(t, true, RtcAction{30, {}, {}, nullptr, static_cast<float>(record.a) * 0.001f, -1});
        return;
    case 154:
        AddAction(t, true, RtcAction{kActionTextWait, {}, {}, gTextTable.GetText(RtcHigh(record.a)),
                                     static_cast<float>(RtcLow(record.a)) * 0.001f, RtcHigh(record.a)});
        return;
    case 158:
        if (const Handle_Z speaker = ResolveObjectKey(record.d, false); speaker.Get() != nullptr)
            AddAction(t, false, RtcAction{kActionDialogue, speaker, {}, nullptr, record.c, static_cast<int32_t>(record.a)});
        return;
    case 159:
    case 160:
        if (const Handle_Z object = ResolveObjectKey(record.d, true); object.Get() != nullptr) {
            const Handle_Z mark = GetDefined(static_cast<int32_t>(record.a));
            if (record.code == 159)
                AddAction(t, false, RtcAction{kActionPlace, object, mark, nullptr, 0.0f, -1});
            else if (early)
                AddAction(t, true, RtcAction{35, object, mark, nullptr, 0.0f, -1});
        }
        return;
    case 161:
        AddAction(t, true, RtcAction{kActionWaitGoto, low, {}, nullptr, 0.0f, -1});
        return;
    case 162:
        AddAction(t, true, RtcAction{20, low, {}, nullptr, 0.0f, -1});
        return;
    case 163:
        AddAction(t, true, RtcAction{21, {}, {}, nullptr, record.c, RtcLow(record.a)});
        return;
    case 164:
    case 165:
        AddAction(t, true, RtcAction{record.code == 164 ? 22 : 23, {}, {}, nullptr, record.c, -1});
        return;
    case 167:
        AddAction(t, false, RtcAction{24, {}, {}, nullptr, 0.0f, -1});
        return;
    case 168:
        startMission = 1;
        return;
    case 198:
    case 199:
        SwitchOmniLights(record.code == 199);
        return;
    case 228:
        if (RtcScriptAgent_G* other = FindRtcAgentOfObject(record.d))
            other->End(true, true);
        return;
    case 230:
    case 231:
    case 232:
        OnCameraHold(record.code);
        return;
    case 233:
        if (t > 0.0f)
            MoveAnchorToEvent(233);
        return;
    case 235:
        if (auto* node = dynamic_cast<Node_Z*>(anchor.Get())) {
            node->SetPosition(Vec3f{});
            if (const Node_Z* root = RtcWorldRoot(world))
                node->SetWorldRotation(root->worldRotation);
            node->Invalidate();
            node->Update();
        }
        return;
    case 237:
    case 238:
        if (CreaturesMove_G* move = RtcTargetMove(record.d))
            record.code == 237 ? move->Hide() : move->Show();
        return;
    case 246:
        if (auto* node = dynamic_cast<Node_Z*>(anchor.Get()); node != nullptr && fatherDummy.Get() != nullptr) {
            char next[64] = {};
            const auto* dummy = dynamic_cast<const Node_Z*>(fatherDummy.Get());
            ClassManager_Z* classes = gData.classManager;
            if (classes != nullptr && GetAgentParam(dummy, "NEXT_DUMMY", next, -1, nullptr, nullptr))
                if (const auto* target = dynamic_cast<const Node_Z*>(classes->FindObjectByName(NameKeyOf(next)).Get()))
                    node->SetRotation(RtcNodePosition(*target), target->worldRotation);
        }
        return;
    case 247:
        if (Node_Z* marker = FindNearestMarkerNode(world, record.d, false)) {
            marker->flags |= Node_Z::kHidden;
            marker->UnlinkSeads();
        }
        return;
    case 248:
        if (Node_Z* marker = FindNearestMarkerNode(world, record.d, true))
            marker->LinkSeads(false);
        return;
    case 254:
    case 255:
    case 256:
    case 257:
    case 258:
        OnMissionCommand(record, skipping);
        return;
    case 267:
        ++loopCounter;
        return;
    case 268:
    case 269:
        if (gData.console != nullptr)
            gData.console->ExecLine(record.code == 268 ? "SetHudsVisibleState on" : "SetHudsVisibleState off");
        return;
    case 270:
        if (RtcScripted_G* player = Scripted())
            player->RequestLeaveLoop();
        return;
    default:
        return;
    }
}

void RtcScriptAgent_G::OnObjectCommand(const FiredEventRecord& record, bool skipping)
{
    auto* eventNode = dynamic_cast<Node_Z*>(record.node.Get());
    RtcScripted_G* player = Scripted();
    switch (record.code) {
    case 32:
        StartEffect(record.node, record.a, false);
        RemoveMessages(kMsgEffect);
        return;
    case 34:
        StopEffect(record.node);
        return;
    case 35:
        StartEffect(record.node, record.a, true);
        return;
    case 200:
    case 227:
        return;
    case 259:
        FollowBone(record.node, static_cast<int32_t>(record.a));
        return;
    case 239:
        if (!skipping)
            PoseCreature(record.node, record.d);
        return;
    case 249:
        if (!skipping)
            PoseMarker(record.node, record.d);
        return;
    case 250:
        PlayMarkerDefault(record.d);
        return;
    case 236:
        if (CreaturesMove_G* move = RtcTargetMove(record.d)) {
            move->DropCommands();
            move->QueueGotoNode(record.node);
            followers.push_back(ResolveRtcTarget(record.d));
        }
        return;
    case 240:
        if (CreaturesMove_G* move = RtcTargetMove(record.d))
            move->SetCommandState(0);
        return;
    case 241:
    case 242:
        if (player != nullptr)
            player->LinkActor(ResolveRtcTarget(record.d), record.code == 241 ? record.node : Handle_Z(),
                              record.code == 241 ? record.c : -1.0f);
        return;
    case 243:
        if (player != nullptr)
            player->UnlinkActor(ResolveRtcTarget(record.d));
        return;
    case 244:
    case 245:
        if (CreaturesMove_G* move = RtcTargetMove(record.d))
            move->heldObject = record.code == 244 ? record.node : Handle_Z();
        return;
    case 251:
    case 252:
        if (Node_Z* marker = FindNearestMarkerNode(world, record.d, false); marker != nullptr && player != nullptr)
            player->LinkActor(marker->GetHandle(), record.code == 251 ? record.node : Handle_Z(),
                              record.code == 251 ? record.c : -1.0f);
        return;
    case 253:
        if (eventNode != nullptr) {
            finalPlacement = 1;
            finalPosition = RtcNodePosition(*eventNode);
            finalRotation = eventNode->worldRotation;
        }
        return;
    case 271: {
        ScriptManager_G* module = gData.scriptManager;
        const auto* weather = module != nullptr
                                  ? dynamic_cast<const WeatherManager_G*>(module->GetWorldManager(WorldManagerSlot::Weather).Get())
                                  : nullptr;
        if (eventNode != nullptr && weather != nullptr && weather->GetDaylightFactor() >= kRtcDaylightHides)
            eventNode->flags |= Node_Z::kHidden;
        return;
    }
    default:
        OnCommand(record, skipping);
        return;
    }
}
