#pragma once

#include <cstddef>
#include <cstdint>

class BufferPack_G;
class ScriptManager_G;

/// The career's sections of the save buffer. The profile group ("SAVESTRUCT_INFOS",
/// "VEHICLES_INFOS", "INPUT", "TUTORIAL") belongs to the player whatever world is loaded; the world
/// group ("HUB_INFOS", "VISTAPOINT_INFOS", "EDITEDRACE_INFOS", "MISSION_INFOS", "TRAFFIC_INFOS",
/// "VEHICLES_LIVERIES_INFOS", "PILOT_LIVERIES_INFOS") follows the loaded world's hubs. The profile
/// keeps the log-in name but never the secret word: its field is written as zeros and never read.
/// Lists that the game does not hold yet (vista points, traffic, liveries per hub, tutorial
/// notifications, key bindings, hub races) are written empty. Main thread.
namespace SaveSections {

constexpr size_t kProfileBytes = 318;
constexpr size_t kStatisticsBytes = 184;
constexpr size_t kOptionsBytes = 56;
constexpr uint32_t kTutorialEntries = 16;

void WriteProfileGroup(BufferPack_G& buffer, ScriptManager_G& module);
void WriteWorldGroup(BufferPack_G& buffer, ScriptManager_G& module);
/// Reads every section found, in the order of a full store; a missing section is passed over.
void ReadAll(BufferPack_G& buffer, ScriptManager_G& module);

/// A full store: reset, both groups, pack.
void StoreGame(BufferPack_G& buffer, ScriptManager_G& module);
/// Reads the store back into the game state, then the unlock pass with acknowledgement; nothing
/// without a packed form. The packed form stays; the work buffer goes.
bool RestoreGame(BufferPack_G& buffer, ScriptManager_G& module);

} // namespace SaveSections
