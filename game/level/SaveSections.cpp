/*
 * Writes the game's progress into named sections of a buffer and reads it back. StoreGame resets
 * the buffer, writes the profile group and the world group and packs the result; RestoreGame
 * unpacks it, lets each reader look up its section by name and then applies the unlocks. Inside a
 * section the values have no names, so a writer and its reader must agree on order and width. A
 * reader whose section is absent leaves the game's present state alone.
 */
#include "game/level/SaveSections.h"

#include "game/items/ItemAgents.h"

#include "engine/kernel/Log_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "game/career/BufferPack_G.h"
#include "game/career/HubInfo.h"
#include "game/level/GameMgr_G.h"
#include "game/level/ScriptManager_G.h"

#include <algorithm>
#include <cstring>

namespace {

// The width of both login fields in the file: 32 characters and a closing zero.
constexpr size_t kLoginFieldBytes = 33;
// WriteProfile copies this many bytes out of the game's block and ReadProfile fills the whole
// block again, so the two sizes must agree or all that follows in the section would shift.
static_assert(SaveSections::kStatisticsBytes == GameMgr_G::kStatisticsBytes);
// The first value of the statistics is the player's chosen camera view (5 in a new career).
constexpr size_t kStatSavedViewOffset = 0;
// Byte offsets of values that are kept in their own variables while the game runs. They are part
// of the save format: moving one makes existing saves load the wrong four bytes.
constexpr size_t kStatHubOffset = 8;
constexpr size_t kStatVehicleOffset = 16;
constexpr size_t kStatLifeCurrentOffset = 68;
constexpr size_t kStatLifeStartOffset = 72;
constexpr size_t kStatLifeCounterOffset = 76;

// A count read from a save walks at most what the buffer still holds, so that a damaged count
// cannot make a reader spin over zeros.
bool SaveHasMore(const BufferPack_G& buffer)
{
    return buffer.GetPosition() < buffer.GetSize();
}

// Copies exactly four bytes, so value must point to a 4-byte variable. memcpy makes the alignment
// of the offset irrelevant.
void PutStat(uint8_t* block, size_t offset, const void* value)
{
    std::memcpy(block + offset, value, 4);
}

// The counterpart of PutStat, with the same 4-byte rule for the variable it fills.
void GetStat(const uint8_t* block, size_t offset, void* value)
{
    std::memcpy(value, block + offset, 4);
}

// The options block in the order the profile stores it.
void WriteOptions(BufferPack_G& buffer, const GameMgr_G& state)
{
    // Starts at zero so that the bytes no field covers, such as 39 and 41 to 44 or 49 to 51 around
    // the single flags, are written with a fixed value. The offsets below must match those in
    // ReadOptions.
    uint8_t options[SaveSections::kOptionsBytes] = {};
    const int32_t ints[] = {state.GetMusicVolume(), state.GetSoundVolume(), state.GetSpeechVolume(),
                            state.GetVoiceChatVolume(), state.GetStepVolume()};
    std::memcpy(options + 0, &state.brightness, 4);
    std::memcpy(options + 4, &state.spareSettingA, 4);
    std::memcpy(options + 8, ints, sizeof(ints));
    std::memcpy(options + 28, &state.screenOffsetX, 4);
    std::memcpy(options + 32, &state.screenOffsetY, 4);
    options[36] = state.flagA;
    options[37] = state.invertCameraX;
    options[38] = state.vibration;
    std::memcpy(options + 40, &state.modeValue, 4);
    // The four flags start at the odd offset 45 and end at 48; offsets are given in bytes, not in
    // fields.
    std::memcpy(options + 45, state.fourFlags, 4);
    std::memcpy(options + 52, &state.invertCameraY, 4);
    buffer.Write(options, sizeof(options));
}

void ReadOptions(BufferPack_G& buffer, GameMgr_G& state)
{
    uint8_t options[SaveSections::kOptionsBytes] = {};
    buffer.Read(options, sizeof(options));
    // The volumes go through a local array because they are set by methods, while the other
    // options are copied straight into their fields.
    int32_t ints[5] = {};
    std::memcpy(&state.brightness, options + 0, 4);
    std::memcpy(&state.spareSettingA, options + 4, 4);
    std::memcpy(ints, options + 8, sizeof(ints));
    std::memcpy(&state.screenOffsetX, options + 28, 4);
    std::memcpy(&state.screenOffsetY, options + 32, 4);
    state.flagA = options[36];
    state.invertCameraX = options[37];
    // Any value but 0 counts as on, so the field ends up as 0 or 1.
    state.vibration = options[38] != 0 ? 1 : 0;
    std::memcpy(&state.modeValue, options + 40, 4);
    std::memcpy(state.fourFlags, options + 45, 4);
    std::memcpy(&state.invertCameraY, options + 52, 4);
    // The setters clamp what a damaged save holds.
    state.SetMusicVolume(ints[0]);
    state.SetSoundVolume(ints[1]);
    state.SetSpeechVolume(ints[2]);
    state.SetVoiceChatVolume(ints[3]);
}

void WriteProfile(BufferPack_G& buffer, ScriptManager_G& module)
{
    const GameCommandState& commands = module.commands;
    GameMgr_G& state = module.GetGameMgr();
    buffer.BeginSection("SAVESTRUCT_INFOS");
    char name[kLoginFieldBytes] = {};
    // Copies at most 32 bytes into the zeroed field, so the last byte stays 0 even when the login
    // name fills its own array.
    std::memcpy(name, commands.loginName, std::min(sizeof(name) - 1, sizeof(commands.loginName)));
    buffer.Write(name, sizeof(name));
    // The secret word never leaves memory.
    const char noSecret[kLoginFieldBytes] = {};
    // The blank field still takes its 33 bytes, because ReadProfile steps over that many before it
    // reads the balance.
    buffer.Write(noSecret, sizeof(noSecret));
    buffer.WriteI32(commands.yurnBalance);
    buffer.WriteI32(state.yurnCollected);
    uint8_t statistics[SaveSections::kStatisticsBytes];
    // The live values are placed into a copy, so saving does not change the game's own statistics
    // block. The copy is needed because the view, hub, vehicle and life values in that block may
    // be older than their variables.
    std::memcpy(statistics, state.statistics, sizeof(statistics));
    PutStat(statistics, kStatSavedViewOffset, &state.savedView);
    PutStat(statistics, kStatHubOffset, &state.savedHub);
    PutStat(statistics, kStatVehicleOffset, &state.savedVehicle);
    PutStat(statistics, kStatLifeCurrentOffset, &commands.lifeCurrent);
    PutStat(statistics, kStatLifeStartOffset, &commands.lifeStart);
    PutStat(statistics, kStatLifeCounterOffset, &commands.lifeCounter);
    buffer.Write(statistics, sizeof(statistics));
    WriteOptions(buffer, state);
    // A closing word of 0, which ReadProfile reads and drops.
    buffer.WriteU32(0);
    buffer.CompactSection();
}

void ReadProfile(BufferPack_G& buffer, ScriptManager_G& module)
{
    if (!buffer.FindSection("SAVESTRUCT_INFOS"))
        return;
    GameCommandState& commands = module.commands;
    GameMgr_G& state = module.GetGameMgr();
    char name[kLoginFieldBytes] = {};
    buffer.Read(name, sizeof(name));
    // The last byte is forced to 0, so a damaged field cannot give a name without an end. The copy
    // below takes the size of loginName, which must not exceed these 33 bytes.
    name[sizeof(name) - 1] = '\0';
    std::memcpy(commands.loginName, name, sizeof(commands.loginName));
    char skipped[kLoginFieldBytes];
    buffer.Read(skipped, sizeof(skipped));
    commands.yurnBalance = buffer.ReadI32();
    state.yurnCollected = buffer.ReadI32();
    // The block goes straight into the game's statistics; the calls below then bring the separate
    // variables in line with it, undoing what PutStat did on saving.
    buffer.Read(state.statistics, sizeof(state.statistics));
    GetStat(state.statistics, kStatSavedViewOffset, &state.savedView);
    GetStat(state.statistics, kStatHubOffset, &state.savedHub);
    GetStat(state.statistics, kStatVehicleOffset, &state.savedVehicle);
    GetStat(state.statistics, kStatLifeCurrentOffset, &commands.lifeCurrent);
    GetStat(state.statistics, kStatLifeStartOffset, &commands.lifeStart);
    GetStat(state.statistics, kStatLifeCounterOffset, &commands.lifeCounter);
    ReadOptions(buffer, state);
    buffer.ReadU32();
}

// A catalogue entry is known in the save by the key of its display name.
NameKey_Z SaveVehicleKey(const VehiclesDataMgr_G::Entry& entry)
{
    return NameKeyOf(entry.pictureName);
}

void WriteVehicles(BufferPack_G& buffer, ScriptManager_G& module)
{
    VehiclesDataMgr_G& vehicles = module.vehicles;
    buffer.BeginSection("VEHICLES_INFOS");
    buffer.WriteU32(static_cast<uint32_t>(vehicles.entries.size()));
    // Each vehicle takes 12 bytes: a 4-byte key, four single bytes and a 4-byte float. As the key
    // names the vehicle, the catalogue may be reordered or extended without harm to old saves.
    for (const VehiclesDataMgr_G::Entry& entry : vehicles.entries) {
        buffer.WriteU32(SaveVehicleKey(entry));
        buffer.WriteU8(entry.unlocked);
        buffer.WriteU8(entry.owned);
        buffer.WriteU8(0);
        buffer.WriteU8(0);
        buffer.WriteF32(0.0f);
    }
    buffer.CompactSection();
}

// Walks the catalogue and returns the first entry with that key, or -1 when none has it.
int32_t SaveVehicleByKey(VehiclesDataMgr_G& vehicles, NameKey_Z key)
{
    for (size_t i = 0; i < vehicles.entries.size(); ++i)
        if (SaveVehicleKey(vehicles.entries[i]) == key)
            return static_cast<int32_t>(i);
    return -1;
}

// An owned vehicle is unlocked too; a vehicle locked again is no longer owned.
void ReadVehicles(BufferPack_G& buffer, ScriptManager_G& module)
{
    if (!buffer.FindSection("VEHICLES_INFOS"))
        return;
    VehiclesDataMgr_G& vehicles = module.vehicles;
    const uint32_t count = buffer.ReadU32();
    for (uint32_t n = 0; n < count && SaveHasMore(buffer); ++n) {
        // The whole record is read before the vehicle is looked up, so skipping an unknown one
        // leaves the buffer at the start of the next record.
        const NameKey_Z key = buffer.ReadU32();
        const uint8_t unlocked = buffer.ReadU8() != 0 ? 1 : 0;
        const uint8_t owned = buffer.ReadU8() != 0 ? 1 : 0;
        buffer.ReadU8();
        buffer.ReadU8();
        buffer.ReadF32();
        const int32_t index = SaveVehicleByKey(vehicles, key);
        if (index < 0) {
            MessageBoxF(0, "", "Vehicule inconnu dans la sauvegarde %d", static_cast<int>(key));
            continue;
        }
        VehiclesDataMgr_G::Entry& entry = vehicles.entries[static_cast<size_t>(index)];
        entry.unlocked = unlocked;
        if (unlocked == 0)
            entry.owned = 0;
        // Tested last, so ownership wins over the lock: a record with unlocked 0 and owned 1 ends
        // with both set to 1.
        if (owned != 0) {
            entry.owned = 1;
            entry.unlocked = 1;
        }
    }
}

// No key bindings are held by the game yet: an export of no groups.
void WriteInput(BufferPack_G& buffer)
{
    buffer.BeginSection("INPUT");
    buffer.WriteU32(4);
    buffer.WriteU32(0);
    buffer.CompactSection();
}

void WriteTutorial(BufferPack_G& buffer)
{
    buffer.BeginSection("TUTORIAL");
    buffer.WriteU32(SaveSections::kTutorialEntries);
    // Six bytes an entry: its number and two bytes of 0.
    for (uint32_t i = 0; i < SaveSections::kTutorialEntries; ++i) {
        buffer.WriteU32(i);
        buffer.WriteU8(0);
        buffer.WriteU8(0);
    }
    buffer.CompactSection();
}

void WriteHubs(BufferPack_G& buffer)
{
    buffer.BeginSection("HUB_INFOS");
    buffer.WriteU32(static_cast<uint32_t>(HubInfo::List().size()));
    // Two bytes a hub without any key, so the position in the hub list is the hub's only identity.
    // Reordering that list would give saved visits to other hubs.
    for (const HubInfo& hub : HubInfo::List()) {
        buffer.WriteU8(hub.visited);
        buffer.WriteU8(hub.openAnnounced);
    }
    buffer.CompactSection();
}

void ReadHubs(BufferPack_G& buffer)
{
    if (!buffer.FindSection("HUB_INFOS"))
        return;
    const uint32_t count = buffer.ReadU32();
    std::vector<HubInfo>& hubs = HubInfo::List();
    // The shorter of the two lists sets the end. With 12 saved hubs and 10 in the game, the last
    // two are ignored; with 8 saved, the last two in the game keep their state.
    for (uint32_t i = 0; i < count && i < hubs.size(); ++i) {
        hubs[i].visited = buffer.ReadU8();
        hubs[i].openAnnounced = buffer.ReadU8();
    }
}

// Sections of one count per hub of items the game does not hold yet: every count is 0.
void WriteEmptyPerHub(BufferPack_G& buffer, const char* name)
{
    buffer.BeginSection(name);
    buffer.WriteU32(static_cast<uint32_t>(HubInfo::List().size()));
    for (size_t i = 0; i < HubInfo::List().size(); ++i)
        buffer.WriteU32(0);
    buffer.CompactSection();
}

void WriteEditedRaces(BufferPack_G& buffer, const GameMgr_G& state)
{
    buffer.BeginSection("EDITEDRACE_INFOS");
    // The array is stored as raw bytes, so its size and layout are part of the save format.
    buffer.Write(state.editedRaces, sizeof(state.editedRaces));
    buffer.CompactSection();
}

void ReadEditedRaces(BufferPack_G& buffer, GameMgr_G& state)
{
    if (buffer.FindSection("EDITEDRACE_INFOS"))
        buffer.Read(state.editedRaces, sizeof(state.editedRaces));
}

// Per hub its index and its tutorial, career and challenge races; no hub holds races yet.
void WriteMissions(BufferPack_G& buffer)
{
    buffer.BeginSection("MISSION_INFOS");
    buffer.WriteU32(static_cast<uint32_t>(HubInfo::List().size()));
    for (size_t i = 0; i < HubInfo::List().size(); ++i) {
        buffer.WriteU32(static_cast<uint32_t>(i));
        // The three counts stand for tutorial, career and challenge, in the order that
        // kCountMessages in ReadMissions follows.
        for (int kind = 0; kind < 3; ++kind)
            buffer.WriteU32(0);
    }
    buffer.CompactSection();
}

// A save made for other hubs or other races stops the section with a message.
void ReadMissions(BufferPack_G& buffer)
{
    if (!buffer.FindSection("MISSION_INFOS"))
        return;
    static constexpr const char* kCountMessages[] = {"Nb de mission Tutorial differents dans la sauvegarde",
                                                     "Nb de mission Career differents dans la sauvegarde",
                                                     "Nb de mission Challenge differents dans la sauvegarde"};
    const uint32_t count = buffer.ReadU32();
    for (uint32_t i = 0; i < count && i < HubInfo::List().size(); ++i) {
        // The stored index must equal the position, which also shows a reader that has lost its
        // place.
        if (buffer.ReadU32() != i) {
            MessageBoxF(0, "", "%s", "Nb de mission differents dans la sauvegarde");
            return;
        }
        for (const char* message : kCountMessages) {
            // Only a count of 0 is accepted. The races behind a higher count are not parsed, so
            // the next hub's index could not be found.
            if (buffer.ReadU32() != 0) {
                MessageBoxF(0, "", "%s", message);
                return;
            }
        }
    }
}

void WritePilotLiveries(BufferPack_G& buffer)
{
    buffer.BeginSection("PILOT_LIVERIES_INFOS");
    buffer.WriteU32(0);
    buffer.WriteU32(0);
    buffer.CompactSection();
}

/// The saved states of the world's items: the collected set, then the broken set, each as a
/// byte count and its bytes (bit n is the item of save index n).
void WriteItemStates(BufferPack_G& buffer)
{
    buffer.BeginSection("ITEMS_STATES");
    // ReadItemStates tells the two sets apart by their order alone. An empty set still writes its
    // count of 0, which keeps the broken set in second place.
    for (const std::vector<uint8_t>& bits : {IT_COLLECT_G::CollectedBits(), IT_Break::BrokenBits()}) {
        buffer.WriteU32(static_cast<uint32_t>(bits.size()));
        if (!bits.empty())
            buffer.Write(bits.data(), bits.size());
    }
    buffer.CompactSection();
}

/// A set longer than what is left of the section is read as empty, and the section stops there.
bool ReadItemBits(BufferPack_G& buffer, int32_t& left, std::vector<uint8_t>& bits)
{
    // left is the number of section bytes not yet read, and it must cover the 4-byte count first.
    if (left < 4)
        return false;
    const uint32_t count = buffer.ReadU32();
    left -= 4;
    // Checked before the resize, so a damaged count cannot ask for a huge allocation. With 10
    // bytes left, 6 remain after the count: a count of 6 passes and 8 is refused.
    if (count > static_cast<uint32_t>(left))
        return false;
    bits.resize(count);
    if (count > 0)
        buffer.Read(bits.data(), count);
    left -= static_cast<int32_t>(count);
    return true;
}

void ReadItemStates(BufferPack_G& buffer)
{
    if (!buffer.FindSection("ITEMS_STATES"))
        return;
    int32_t left = buffer.FoundLength();
    std::vector<uint8_t> collected;
    std::vector<uint8_t> broken;
    // Both sets are read in full before any item is touched, so a damaged section leaves the
    // world's items as they are.
    if (!ReadItemBits(buffer, left, collected) || !ReadItemBits(buffer, left, broken))
        return;
    // The saved items go back to their placed state first (a breakable hides what it holds).
    for (IT_COLLECT_G* item : IT_COLLECT_G::Registered())
        if (item->needsSave != 0)
            item->Reset();
    for (IT_Break* breakable : IT_Break::Registered())
        if (breakable->needsSave != 0)
            breakable->Reset();
    IT_COLLECT_G::RestoreCollected(collected);
    IT_Break::RestoreBrokenBreakables(broken);
}

} // namespace

namespace SaveSections {

// Writes the sections about the player: profile, vehicles, input and tutorial.
void WriteProfileGroup(BufferPack_G& buffer, ScriptManager_G& module)
{
    WriteProfile(buffer, module);
    WriteVehicles(buffer, module);
    WriteInput(buffer);
    WriteTutorial(buffer);
}

// Writes the sections tied to the world's hubs, races and items. Most of them are as long as the
// hub list, so that list must be filled before this is called.
void WriteWorldGroup(BufferPack_G& buffer, ScriptManager_G& module)
{
    WriteHubs(buffer);
    WriteEmptyPerHub(buffer, "VISTAPOINT_INFOS");
    WriteEditedRaces(buffer, module.GetGameMgr());
    WriteMissions(buffer);
    WriteEmptyPerHub(buffer, "TRAFFIC_INFOS");
    WriteEmptyPerHub(buffer, "VEHICLES_LIVERIES_INFOS");
    WritePilotLiveries(buffer);
    WriteItemStates(buffer);
}

// Each reader finds its own section, so one that stops early does not disturb the next. The
// sections for input, tutorial, vista points, traffic and liveries are written but not read here.
void ReadAll(BufferPack_G& buffer, ScriptManager_G& module)
{
    ReadProfile(buffer, module);
    ReadVehicles(buffer, module);
    ReadHubs(buffer);
    ReadEditedRaces(buffer, module.GetGameMgr());
    ReadMissions(buffer);
    ReadItemStates(buffer);
}

void StoreGame(BufferPack_G& buffer, ScriptManager_G& module)
{
    // Clears what an earlier save or load left behind, so the new sections do not follow old ones.
    buffer.Reset();
    WriteProfileGroup(buffer, module);
    WriteWorldGroup(buffer, module);
    // Packing comes last because it must cover the sections of both groups.
    buffer.Pack();
}

bool RestoreGame(BufferPack_G& buffer, ScriptManager_G& module)
{
    // Nothing has been read into the game yet at this point, so a false result means the current
    // progress is unchanged.
    if (!buffer.HasPacked() || !buffer.Unpack(BufferPack_G::kExactSize, false))
        return false;
    ReadAll(buffer, module);
    // Runs after all sections are read, so that it works on the loaded progress and not on the
    // state before the load.
    module.ApplyUnlocks(1);
    // Freed only now, as the readers take their data from the unpacked buffer.
    buffer.Free();
    return true;
}

} // namespace SaveSections
