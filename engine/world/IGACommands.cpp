/*
 * Registers a console command that checks its words and passes the texture name and cell number to
 * the advertising manager.
 */
#include "engine/world/IGACommands.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/world/IGAManager_Z.h"

#include <cmath>

namespace {

// "AddIGACell name number": a number outside 1 to IGAManager_Z::kMaxCells is refused.
bool CmdAddIGACell()
{
    const Console_Z& con = *gData.console;
    if (con.WordCount() != 3 || !con.IsNumber(2) || gData.igaManager == nullptr)
        return false;
    const float number = std::trunc(con.Value(2));
    // Tested as a float because casting an out-of-range value is undefined; the negated form also
    // refuses NaN. 1.9 becomes cell 1, while 0.9 becomes 0 and is refused.
    if (!(number >= 1.0f && number <= static_cast<float>(IGAManager_Z::kMaxCells)))
        return false;
    return gData.igaManager->AddCell(NameKeyOf(con.Word(1)), static_cast<int32_t>(number));
}

} // namespace

void RegisterIGACommands(Console_Z& console)
{
    console.RegisterCommand("AddIGACell", &console, &CmdAddIGACell);
}
