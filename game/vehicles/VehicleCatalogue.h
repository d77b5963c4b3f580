#pragma once

#include "engine/kernel/NameKey_Z.h"

#include <cstddef>
#include <cstdint>
#include <string>

class TextTable;
class VehiclesDataMgr_G;

// The look-ups on the vehicle catalogue that the player set-up, the menus and the AI use. Names
// are compared through name keys. Main thread.

/// Text id of catalogue entry 0's display name; entry i's is kVehicleTextBase + i.
inline constexpr int32_t kVehicleTextBase = 15000;
/// Bytes of the buffer that MakeVehicleNameKey copies a name into.
inline constexpr size_t kVehicleNameKeyBytes = 256;

/// Entry index's display text (empty when the table or the id has none); "Unknown vehicle" past
/// the catalogue.
void GetVehicleDisplayName(const VehiclesDataMgr_G& catalogue, const TextTable* texts, uint32_t index,
                           std::string& out);
/// The first entry whose display text equals text without regard to case; -1 when none.
int32_t FindVehicleByDisplayName(const VehiclesDataMgr_G& catalogue, const TextTable* texts, const char* text);
/// Copies the entry's name into out (size bytes, always terminated); false past the catalogue.
bool CopyVehicleName(const VehiclesDataMgr_G& catalogue, uint32_t index, char* out, size_t size);
/// Takes the first "VEH_" out of the text; false when it holds none.
bool StripVehiclePrefix(char* text);
/// The name key of the text upper-cased (a to z only) with its first "VEH_" taken out, so that
/// "VEH_BUGGY" and "buggy" give one key. A text longer than the buffer is cut, never overrun.
NameKey_Z MakeVehicleNameKey(const char* text);
/// The first entry whose name's MakeVehicleNameKey is key; -1 when none.
int32_t GetVehicleIndexFromAgentName(const VehiclesDataMgr_G& catalogue, NameKey_Z key);
/// The default model of a category (0 buggy ... 5 truck), 9 a random one from the bike's to the
/// muscle car's default; -1 for the others and for a default missing from the catalogue.
int32_t GetDefaultVehicleOfCategory(const VehiclesDataMgr_G& catalogue, int32_t category);
/// The entry's category, kind value and pilot animation kind; -1 past the catalogue (the index is
/// checked, not taken modulo 256, which would read another entry).
int32_t GetVehicleCategory(const VehiclesDataMgr_G& catalogue, int32_t index);
int32_t GetVehicleKindValue(const VehiclesDataMgr_G& catalogue, int32_t index);
int32_t GetVehiclePilotAnimKind(const VehiclesDataMgr_G& catalogue, int32_t index);
/// "VEHICLECOLOR_1" to "VEHICLECOLOR_10" for 0 to 9 (true); "Unknown vehicle color" (false).
bool GetVehicleColorName(int32_t index, std::string& out);
/// A catalogue name as the set-up's console lines carry it: upper-cased, without extension;
/// false (out empty) when it holds a blank, quote, ';', line end, "..", a path separator or a
/// drive colon, is empty, or is longer than 63 characters.
bool MakeLibraryName(const char* name, std::string& out);
