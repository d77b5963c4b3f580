/*
 * Builds extras shop items from console lines and appends them to the script manager's shop. One
 * template does the parsing for all the commands, and each registration fixes the item class,
 * whether a price is read and which field word 5 fills. Items are appended in the order in which
 * the lines run.
 */
#include "game/commands/ExtrasCommands.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/maths/ScalarMath.h"
#include "game/level/ScriptManager_G.h"

#include <cstdio>
#include <memory>

namespace {

// What word 5 of a line gives.
enum class ExtraWord5 { Label, SecondLabel, CheatValue };

int32_t ExtraNumber(int index)
{
    // A plain cast of a float outside the int range is undefined in C++, hence the helper.
    return SaturatingTruncToInt(gData.console->Value(index));
}

// "AddExtra… name first second [price] [word 5]": the name, the two values, the price for the
// items that are sold, and word 5 as the kind says; a text too long for its field is cut.
template <class Item, bool Sold, ExtraWord5 Word5>
bool CmdAddExtra()
{
    const Console_Z& con = *gData.console;
    ScriptManager_G* module = gData.scriptManager;
    if (con.WordCount() < 2 || module == nullptr)
        return false;
    auto item = std::make_unique<Item>();
    item->nameKey = NameKeyOf(con.Word(1));
    // The count includes the command word. "AddExtraCHEAT x 5 1 300 7" has six words and gives the
    // values 5 and 1, price 300 and cheat value 7.
    item->firstValue = con.WordCount() > 2 ? ExtraNumber(2) : 0;
    item->secondValue = con.WordCount() > 3 ? ExtraNumber(3) : 0;
    // This is an ordinary if, so even the unsold item classes must have a price member to compile.
    // Word 5 keeps its position for them, with word 4 ignored.
    if (Sold && con.WordCount() > 4)
        item->price = ExtraNumber(4);
    if (con.WordCount() > 5) {
        // The branch is chosen at compile time, so only the cheat class needs cheatValue. The
        // other classes need both label fields, each with room for kLabelChars characters.
        if constexpr (Word5 == ExtraWord5::CheatValue)
            item->cheatValue = ExtraNumber(5);
        else
            std::snprintf(Word5 == ExtraWord5::Label ? item->label : item->secondLabel, CPurchase::kLabelChars, "%s",
                          con.Word(5));
    }
    module->extrasShop.Append(std::move(item));
    return true;
}

} // namespace

void RegisterExtrasCommands(Console_Z& console)
{
    console.RegisterCommand("AddExtraMulti", &console, &CmdAddExtra<CPurchaseMulti, false, ExtraWord5::Label>);
    console.RegisterCommand("AddExtraSolo", &console, &CmdAddExtra<CPurchaseSolo, false, ExtraWord5::Label>);
    console.RegisterCommand("AddExtraCHAMPIONSHIP", &console,
                            &CmdAddExtra<CPurchaseChampionship, false, ExtraWord5::Label>);
    console.RegisterCommand("AddExtraCHEAT", &console, &CmdAddExtra<CPurchaseCheat, true, ExtraWord5::CheatValue>);
    console.RegisterCommand("AddExtraMovieClip", &console,
                            &CmdAddExtra<CPurchaseMovieClip, true, ExtraWord5::SecondLabel>);
    console.RegisterCommand("AddExtraMovieStill", &console,
                            &CmdAddExtra<CPurchaseMovieStill, true, ExtraWord5::SecondLabel>);
    console.RegisterCommand("AddExtraConceptArt", &console,
                            &CmdAddExtra<CPurchaseConceptArt, true, ExtraWord5::SecondLabel>);
}
