/*
 * Answers the race code's questions about a network game by reading replicated objects at the time
 * of the call. Lookups start from the current session's object table or from the local player's
 * car, and a missing link ends in false, null, 0 or no visit. A replicated field counts only once
 * it has been set, so readers report that separately from the value. Race objects are handed out
 * through wrappers held in this view and reused by later calls, which limits how long a caller may
 * keep them.
 */
#include "game/level/GameOnlineView.h"

#include "engine/kernel/Log_Z.h"
#include "net/ComWorld_Z.h"
#include "net/GameCar_G.h"
#include "net/GameMissions_G.h"
#include "net/GameRaceStatus_G.h"
#include "net/GameState_G.h"
#include "net/NetworkGameSessionManager_G.h"

namespace {

// Looked up again on each call instead of being stored, so callers follow a session that starts or
// ends.
ComWorld_Z* ObjectTable()
{
    const NetworkGameSession* session = GetNetworkGameSession();
    return session != nullptr ? session->objects : nullptr;
}

// The member is taken by reference because its address tells IsFieldSet which field is meant; a
// local copy would have a different address. Pass only a member of the same object.
OnlineGameView::NetValue ByteValue(const ComObj_Z& object, const uint8_t& member)
{
    return {object.IsFieldSet(&member), member};
}

} // namespace

// Like the other readers, this needs a race: a default-built wrapper holds null and must be given
// one first.
uint32_t NetRaceObject::NetId() const
{
    return race->id;
}

bool NetRaceObject::StartStamp(uint64_t& milliseconds) const
{
    Time40_Z stamp;
    // The result is written only after a successful read, so on false the caller's value is
    // unchanged.
    if (!race->Read(race->startTime, stamp))
        return false;
    milliseconds = stamp.Get();
    return true;
}

bool NetRaceObject::StartPoint(Vec2f& out) const
{
    // The array stands for the address of its first element, so that one address answers for both
    // coordinates.
    if (!race->IsFieldSet(race->startPoint))
        return false;
    out = {race->startPoint[0], race->startPoint[1]};
    return true;
}

bool NetRaceObject::CheckpointCount(int32_t& out) const
{
    // Read into a variable of the field's own width first, then widened for the caller.
    uint8_t count = 0;
    if (!race->Read(race->checkpointCount, count))
        return false;
    out = count;
    return true;
}

bool NetRaceObject::CheckpointPoint(int32_t i, Vec2f& out) const
{
    return race->ReadCheckpoint(i, out.x, out.y);
}

bool NetRaceObject::ReadByte(Byte which, int32_t& out) const
{
    uint16_t index = 0;
    // The race index is 16 bits wide and cannot go through the table of byte pointers below, so it
    // is answered first.
    if (which == kRaceIndex) {
        if (!race->Read(race->raceIndex, index))
            return false;
        out = index;
        return true;
    }
    // Indexed directly by which, so the order has to match the values of Byte, and which must be
    // below kByteCount. The null entry has no field behind it and gives false.
    const uint8_t* members[kByteCount] = {&race->lapCount, &race->subType, &race->scenario, &race->hour,
                                          &race->weather,  &race->started, nullptr};
    const uint8_t* member = members[which];
    if (member == nullptr || !race->IsFieldSet(member))
        return false;
    out = *member;
    return true;
}

bool NetRaceObject::GridIndex(int32_t& out) const
{
    uint32_t grid = 0;
    if (!race->Read(race->gridIndex, grid))
        return false;
    out = static_cast<int32_t>(grid);
    return true;
}

bool GameOnlineView::HasObjectTable()
{
    return ObjectTable() != nullptr;
}

// 0 stands for no session.
uint32_t GameOnlineView::LocalNetId()
{
    const NetworkGameSession* session = GetNetworkGameSession();
    return session != nullptr ? session->localCarId : 0;
}

bool GameOnlineView::HasLocalCar()
{
    return FindGameCarClient() != nullptr;
}

// Goes from the local car to the GameState_G object found for it. True means that object exists,
// not that all values have arrived: each one carries its own set flag. On false, out is left as it
// was.
bool GameOnlineView::LocalGameState(GameState& out)
{
    const ComObj_Z* car = FindGameCarClient();
    const auto* state = car != nullptr ? dynamic_cast<const GameState_G*>(FindNetObjectOfType(*car, GameState_G::kType))
                                       : nullptr;
    if (state == nullptr)
        return false;
    out.phase = ByteValue(*state, state->phase);
    out.further[0] = ByteValue(*state, state->further[0]);
    out.further[1] = ByteValue(*state, state->further[1]);
    out.gridSize = ByteValue(*state, state->gridSize);
    out.gridSlot = ByteValue(*state, state->gridSlot);
    return true;
}

// Finds the status through the local car, as LocalGameState does, but through a non-const pointer
// because the object itself is changed.
bool GameOnlineView::MarkLocalReady()
{
    const ComObj_Z* car = FindGameCarClient();
    auto* status = car != nullptr ? dynamic_cast<GameRaceStatus_G*>(FindNetObjectOfType(*car, GameRaceStatus_G::kType))
                                  : nullptr;
    if (status == nullptr)
        return false;
    status->MarkReady();
    return true;
}

bool GameOnlineView::ClearLocalRaceStatus()
{
    const ComObj_Z* car = FindGameCarClient();
    auto* status = car != nullptr ? dynamic_cast<GameRaceStatus_G*>(FindNetObjectOfType(*car, GameRaceStatus_G::kType))
                                  : nullptr;
    if (status == nullptr)
        return false;
    status->ClearBytes();
    return true;
}

int32_t GameOnlineView::TypeListCount()
{
    const ComWorld_Z* table = ObjectTable();
    return table != nullptr ? table->TypeListCount() : 0;
}

// Works in two passes. All wrappers are collected first, since growing the vector while visiting
// could move them and break references already given out. A visitor must not call this method
// again, as that would clear the list being walked.
void GameOnlineView::ForEachRaceObject(const std::function<bool(const OnlineRaceObject&)>& visit)
{
    // Cleared before the table is checked, so an offline call also drops the wrappers of the
    // previous one.
    raceObjects.clear();
    const ComWorld_Z* table = ObjectTable();
    if (table == nullptr)
        return;
    for (const ComObj_Z* object = table->FirstOfType(GameMissions_G::kType); object != nullptr;
         object = table->NextOfType(*object))
        if (const auto* race = dynamic_cast<const GameMissions_G*>(object))
            raceObjects.emplace_back(race);
    // The visitor ends the walk early by returning false.
    for (const NetRaceObject& race : raceObjects)
        if (!visit(race))
            return;
}

// There is one wrapper for all lookups, so a second call changes what an earlier pointer shows. An
// id that belongs to another kind of object gives null, as the cast fails.
const OnlineRaceObject* GameOnlineView::FindRaceObject(uint32_t id)
{
    const ComWorld_Z* table = ObjectTable();
    found.race = table != nullptr ? dynamic_cast<const GameMissions_G*>(table->FindById(id)) : nullptr;
    return found.race != nullptr ? &found : nullptr;
}

void GameOnlineView::ForEachObject(const std::function<void(const TableObject&)>& visit)
{
    ComWorld_Z* table = ObjectTable();
    if (table == nullptr)
        return;
    // Row 0 marks the end. The next row is looked up from the current one after the visit, so the
    // visitor should leave the current row in place.
    for (ComWorld_Z::Row row = table->First(); row != 0; row = table->Next(row)) {
        ComObj_Z* object = table->At(row);
        // Made anew for each row so that flags from the previous object do not carry over. The
        // visitor gets a local, so it must copy what it wants to keep.
        TableObject seen;
        seen.id = object->id;
        seen.type = object->type;
        float values[4];
        // The shared array is used for three position values, then for four orientation values;
        // each is copied out before the next read.
        if (object->GetPosition(values)) {
            seen.hasPosition = true;
            seen.position = {values[0], values[1], values[2]};
        }
        if (object->GetOrientation(values)) {
            seen.hasRotation = true;
            seen.rotation = Quat(values[0], values[1], values[2], values[3]);
        }
        // Only cars supply the hidden flag and the driver; for other objects both keep their
        // defaults.
        if (const auto* car = dynamic_cast<const GameCar_G*>(object)) {
            seen.hidden = car->hidden;
            seen.driver = {car->IsFieldSet(&car->driverId), static_cast<int32_t>(car->driverId)};
        }
        visit(seen);
    }
}

bool GameOnlineView::PlayerName(int32_t id, std::string& out)
{
    return GetNetPlayerName(id, out);
}

// Without a session manager the text goes to the log, and kind and argument are dropped. The "%s"
// format keeps percent signs in the text from being read as format codes.
void GameOnlineView::PostAlert(const char* text, int32_t kind, int32_t argument)
{
    if (NetworkGameSessionManager_G* sessions = NetworkGameSessionManager_G::Current())
        sessions->PostAlert(text, kind, argument);
    else
        LogF(kLogChannel, 0, "%s", text);
}
