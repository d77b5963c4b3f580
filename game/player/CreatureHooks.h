#pragma once

/// What the creatures ask of the game module above them: advancing the first cut-scene script
/// agent to its next commands (message 116) and whether a playing cut-scene holds the players
/// still (play flag 2). The module fills them at start-up; unfilled, nothing advances and no
/// cut-scene holds anyone. Main thread.
struct CreatureHooks {
    void (*advanceFirstCutScene)() = nullptr;
    bool (*cutSceneHoldsPlayers)() = nullptr;
};

CreatureHooks& GetCreatureHooks();
