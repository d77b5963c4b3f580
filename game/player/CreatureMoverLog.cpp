/*
 * Appends plain-text lines about the creatures to a log string, without changing the game. The two
 * functions walk different collections: one takes the movers found in the game's object records,
 * the other the creatures of the global creature list, so the same creature can show up in both.
 * Missing lists or movers are skipped without a line.
 */
#include "game/player/CreatureMoverLog.h"

#include "engine/kernel/AppendFormat.h"
#include "engine/play/Game_Z.h"
#include "engine/play/ObjectsGame_Z.h"
#include "game/player/Enemies_G.h"
#include "game/player/PlayerClasses.h"

void AppendCreatureMovers(std::string& text, const Game_Z& game)
{
    const ObjectsGame_Z* lists = game.GetObjectsGame();
    if (lists == nullptr)
        return;
    for (const ObjectsGame_Z::ObjectRecord& record : lists->GetObjects()) {
        const auto* move = dynamic_cast<const CreaturesMove_G*>(record.move.Get());
        if (move == nullptr)
            continue;
        // This is the position the mover stored at its last update, not the node's present one. A
        // mover that has been reset and not updated since shows 10000 on each axis.
        const Vec3f& p = move->position;
        const Vec3f& v = move->estimatedVelocity;
        AppendFormat(text,
                     "  creature mover %s at %.2f %.2f %.2f velocity %.2f %.2f %.2f proximity %d action %d volume %s\n",
                     dynamic_cast<const PlayerMove_G*>(move) != nullptr ? "player" : "creature",
                     static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z),
                     static_cast<double>(v.x), static_cast<double>(v.y), static_cast<double>(v.z),
                     move->proximityLevel, move->actionState, move->contactVolume.Get() != nullptr ? "yes" : "none");
    }
}

void AppendCreatureStates(std::string& text)
{
    // Made only for its name table: GetStateName reads no member, so the machine needs no mover
    // and makes no state.
    static const CommandStatesMachine_G commandNames;
    for (const Creatures_G* creature : CreatureList::Items()) {
        const CreaturesMove_G* move = creature->Mover();
        if (move == nullptr)
            continue;
        // The kind is -1 when no command is current, for which GetStateName answers null; the
        // format below then needs the word "none" in its place.
        const int32_t kind = move->GetCurrentCommandKind();
        const char* command = commandNames.GetStateName(kind);
        const Vec3f p = move->GetPosition();
        const auto* enemy = dynamic_cast<const Enemies_G*>(creature);
        AppendFormat(text, "  creature %s at %.2f %.2f %.2f state %s requested %s command %s request 0x%x",
                     creature->IsPlayer() ? "player" : (enemy != nullptr ? "enemy" : "plain"),
                     static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z),
                     move->GetCreatureStateName(move->GetCreatureState()),
                     move->GetCreatureStateName(move->GetRequestedCreatureState()),
                     command != nullptr ? command : "none", static_cast<unsigned>(move->frameFlags));
        if (enemy != nullptr)
            AppendFormat(text, " see %.2f reference %s thrown %d", static_cast<double>(enemy->seeDistance),
                         move->moveReference.Get() != nullptr ? "yes" : "none", enemy->projectilesThrown);
        // The line is ended here and not in the first format, so that an enemy's extra values stay
        // on the same line.
        text += '\n';
    }
}
