#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

class IT_Dyn_VehicleMove_G;
class MVehicle_G;
struct BoostGauge;

/// The vehicle trace's CSV: one header line, then a row per vehicle and step (pose, speeds,
/// pedals, ground probe, dirt, owner's display values, drive line, steering and per wheel its
/// load, slip, contact flags, spin and anti-lock). Shared by the vehicle tool's drive and the
/// game's "VehicleTrace".
std::string VehicleTraceHeader();
/// Appends the row of the step; gauge is the boost gauge shown for a player's vehicle (null: 0).
void AppendVehicleTraceRow(std::string& out, int32_t frame, float time, const std::string& name,
                           const IT_Dyn_VehicleMove_G& mover, const MVehicle_G& owner, const BoostGauge* gauge);

/// A trace being written by the game: the header at once, then a row per mover step, flushed as
/// it goes so that a run that stops keeps what it traced.
class VehicleTraceFile {
public:
    /// Opens (truncates) the file; null when it cannot be written.
    static std::unique_ptr<VehicleTraceFile> Open(const std::string& path, const std::string& name);
    ~VehicleTraceFile();
    VehicleTraceFile(const VehicleTraceFile&) = delete;
    VehicleTraceFile& operator=(const VehicleTraceFile&) = delete;
    void Write(const IT_Dyn_VehicleMove_G& mover, const MVehicle_G& owner, float dt);

private:
    VehicleTraceFile(std::FILE* file, std::string name) : file(file), name(std::move(name)) {}
    std::FILE* file;
    std::string name;
    int32_t frame = 0;
    float time = 0.0f;
};
