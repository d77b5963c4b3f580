#pragma once

#include "tools/player/CreatureScene.h"

#include <memory>
#include <string>

/// A creature scene set up in its own small game, stepped one frame at a time (the run of
/// RunCreatureScene; benchmarks step it too). One at a time in a process: it takes the engine's
/// global slots while it lives.
class CreatureSceneRun {
public:
    explicit CreatureSceneRun(const CreatureScene& scene);
    ~CreatureSceneRun();
    CreatureSceneRun(const CreatureSceneRun&) = delete;
    CreatureSceneRun& operator=(const CreatureSceneRun&) = delete;

    /// Empty when the run is set up, else the error line.
    const std::string& Error() const;
    /// One frame: the timed lines that are due, the moving boxes, then one update of the
    /// manipulators (the creatures, then the game's object step).
    void Frame();
    /// Every creature queries its ground again at its next update.
    void RequestGroundQueries();
    static const char* Header();
    /// One CSV row per creature as the last frame left it.
    void AppendRows(std::string& out) const;

private:
    struct State;
    std::unique_ptr<State> state;
};

/// Runs the scene's creatures in a small game (its boxes in the world's collision grid, its
/// volumes as trigger volumes) and answers the CSV trace: a header, then one row per creature after
/// every frame. Each creature's controls come from the scene's timed lines through a scripted
/// filler; in place of the creature states, which come later, a walking stand-in commands the
/// velocity and the wanted facing from direction A and switches to action N + 1 when slot N is
/// pressed.
std::string RunCreatureScene(const CreatureScene& scene);
