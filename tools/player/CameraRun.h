#pragma once

#include "tools/player/CameraScene.h"

#include <cstdint>
#include <memory>

class Node_Z;
#include <string>

/// A camera scene set up in its own small game (its boxes in the world's collision grid, its
/// objects as nodes) with one camera driving viewport 0, stepped one frame at a time (the run of
/// RunCameraScene; benchmarks step it too). The vehicle object carries player 0, whose mover the
/// camera follows as the game's does, and a vehicle agent with the scene's parameter block. One
/// at a time in a process.
class CameraSceneRun {
public:
    explicit CameraSceneRun(const CameraScene& scene);
    ~CameraSceneRun();
    CameraSceneRun(const CameraSceneRun&) = delete;
    CameraSceneRun& operator=(const CameraSceneRun&) = delete;

    /// Empty when the run is set up, else the error line.
    const std::string& Error() const;
    /// One frame: the commands that are due, the objects moved, then the camera's update.
    void Frame();
    /// The free-viewpoint search of the cameras around the centre in the scene's world.
    bool FindViewpoint(const Vec3f& centre, float radius, Vec3f& out) const;
    /// The game camera's collision probe passes of the last frame.
    int32_t ProbePasses() const;
    static const char* Header();
    /// The row of the last frame.
    void AppendRow(std::string& out) const;

private:
    struct State;
    static void AddRider(State& s, Node_Z& node);
    std::unique_ptr<State> state;
};

/// Runs the scene's camera and answers the CSV trace: a header, then one row per frame with the
/// mode, the desired and smoothed eye and target, the view angle, the near plane written, the
/// shake timer, the blend weight, the game camera's view, speed blur and probe passes.
std::string RunCameraScene(const CameraScene& scene);
