#pragma once

#include "engine/kernel/NameKey_Z.h"

#include <cstdint>
#include <span>

class InputPlatForm_Z;

/// The game's input actions. They are numbered in blocks of 32, one block a context: the driving
/// actions from 0 ("LEFT_ACTION" ... "BOOST"), the pad actions from 32 ("PAD_DOWN" ... "R_BACK"),
/// the menu actions from 64 ("MENU_UP" ... "MENU_VALI2"). An action's number is also the channel of
/// the player device that it reads (the entry of the key binding rows that binds it).
///
/// The action set is the one context template of the input manager that holds them: the 45 actions
/// of numbers 0 to 17, 32 to 40 and 64 to 81 in number order (the last number of each block has no
/// name). The game module makes it once at start-up and keeps it; every player's input context is
/// a copy of it. Main thread.
struct GameActionSet {
    static constexpr int32_t kBlockSize = 32;
    static constexpr int32_t kActionCount = 45;
    /// The numbers the set holds: [first, last] of each block.
    static constexpr int32_t kBlocks[3][2] = {{0, 17}, {32, 40}, {64, 81}};

    /// The input manager's template that holds the set; -1 until it is made.
    int32_t templateNumber = -1;
    /// Per action of the set, its index in the template plus the template's id base.
    int32_t handles[kActionCount] = {};

    /// The action's index in the set's template; -1 for a number the set does not hold.
    static constexpr int32_t IndexOfNumber(int32_t number)
    {
        int32_t index = 0;
        for (const auto& block : kBlocks) {
            if (number >= block[0] && number <= block[1])
                return index + number - block[0];
            index += block[1] - block[0] + 1;
        }
        return -1;
    }
};

/// The keys of the 45 action names in their table order, the context boundaries "NEXTCONTEXT1",
/// "NEXTCONTEXT2" and "END_CONTEXT" among them: the input-context code numbers the actions by
/// their positions. Filled while compiling.
std::span<const NameKey_Z> InputActionKeys();

/// The number of the named action (names compared by their name key, so without regard to case);
/// -1 for a name that the table does not hold.
int32_t FindInputActionNumber(const char* name);

/// Makes the set: takes a context template of the input manager (a freed one again, else a new
/// one), marks it active with its number in the upper half of its id base, and appends the 45
/// actions, each reading the channel of its number with its dead zones and saturation: (0.2, 0.2,
/// 0.9) for the directions, the camera, accelerate, brake and the menu directions, (0, 0, 0.9) for
/// the others. The ten menu actions that a held button repeats get their repeat switched on.
void CreateGameActionSet(InputPlatForm_Z& input, GameActionSet& set);
