/*
 * Builds the table on first use and hands every caller the same writable object, so changes to it
 * last.
 */
#include "game/player/CreatureTuningTable.h"

namespace {

CreatureTuningTable MakeCreatureTuningTable()
{
    CreatureTuningTable table;
    table.values[CreatureTuningTable::kDialogueReadingRate] = 0.06f;
    return table;
}

} // namespace

CreatureTuningTable& GetCreatureTuningTable()
{
    static CreatureTuningTable table = MakeCreatureTuningTable();
    return table;
}
