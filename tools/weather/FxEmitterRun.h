#pragma once

#include <cstdint>
#include <string>

struct FxEmitterConfig;
struct FxEmitterPath;
struct FxPointScript;

/// Steps an emitter of the configured kind, registered with an effects manager, along the path
/// for that many frames of dt seconds, and prints per frame the clock, the spawns (birth time and
/// position), the live count and each particle's position, age, opacity and size; "deleted" once
/// the manager has deleted the stopped and emptied emitter.
void RunEmitterFrames(const FxEmitterConfig& config, const FxEmitterPath& path, int32_t frames, float dt,
                     std::string& out);

/// Runs the point additions of a trail or a ribbon script, printing the trail's vertices (or the
/// ribbon's points) at every "update".
void RunPointScript(const FxPointScript& script, std::string& out);
