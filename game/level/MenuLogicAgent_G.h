#pragma once

#include "game/level/LogicAgent_G.h"

#include <cstdint>

/// The logic agent of the front-end world behind the menus: on the game's activation (98) or on
/// message 119 it removes the loading screen and sends itself 129, which starts the front end:
/// the fade from black, the music and the start menu. Created by the class manager from
/// "SetGameLogicAgent"; main thread.
class MenuLogicAgent_G : public GameAgentClass<MenuLogicAgent_G, LogicAgent_G> {
public:
    /// The first front-end start of the program waits this long (seconds) before 129.
    static constexpr float kFirstStartDelay = 0.01f;
    static constexpr float kFrontEndFade = 0.4f;
    /// The near distance of the front end's camera (world units): the menus' scenes are small.
    static constexpr float kFrontEndNear = 0.05f;
    static constexpr int32_t kStartMenuMode = 0;
    /// The renderer's global flag that the front end sets.
    static constexpr uint32_t kRendererFrontEndFlag = 4u;
    /// Music manager flag set when the front end starts.
    static constexpr uint32_t kMusicFrontEndFlag = 8u;

    void Init() override;
    /// The base's, and the word after the started byte cleared.
    void Reset() override;
    int32_t GetLogicKind() const override { return 2; }
    int32_t BehaviorOnActivation(BehaviorCode code, BehaviorInstance* instance) override;
    virtual int32_t BehaviorOnMsg129(BehaviorCode code, BehaviorInstance* instance);

    static int32_t Msg129Entry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance);
    static constexpr BehaviorEntry kMsg129Behavior{&Msg129Entry};
    static void DeclareBehaviors(ABC_Agent& prototype);

    int32_t spareWord = 0;

private:
    void StartFrontEnd();
};
