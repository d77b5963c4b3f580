#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class GwRoad_Z;

/// The map's road task, as far as saving goes: a save request waits ten updates (so the map has
/// been drawn first), and the eleventh writes the road network file, then rebuilds the road grid,
/// the junction rings and the graph. Main thread.
class MapRoadTask {
public:
    static constexpr int32_t kModeNone = 0;
    static constexpr int32_t kModeSave = 2;
    static constexpr int32_t kSaveDelay = 11;

    /// Replaces any pending request by a save under name (a file of the output folder).
    void RequestSave(std::string_view name);
    /// One update. Returns false only on the update whose save failed (logged by the writer).
    bool Update(GwRoad_Z& network, std::string_view outputFolder);

    int32_t Mode() const { return mode; }

private:
    int32_t mode = kModeNone;
    int32_t wait = 0;
    std::string fileName;
};
