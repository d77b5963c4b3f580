/*
 * Turns the fixed table of action names into keys and numbers, and fills one input context
 * template with the matching actions. An action has a number, which is also its channel, and an
 * index, which is its place in the template; IndexOfNumber leads from the first to the second. The
 * separators in the name table stand where each block's unnamed last number falls, so a name's
 * position in the table equals its index in the set. Name table, block ranges and the number tests
 * below must therefore change together.
 */
#include "game/agents/GameActionSet.h"

#include "engine/kernel/InputPlatForm_Z.h"
#include "engine/kernel/NameKey_Z.h"

#include <array>
#include <iterator>

// The blocks hold 18, 9 and 18 numbers, so 81 maps to 18 + 9 + 17 = 44, the last index.
static_assert(GameActionSet::IndexOfNumber(81) == GameActionSet::kActionCount - 1, "the blocks hold the 45 actions");
static_assert(GameActionSet::IndexOfNumber(32) == 18 && GameActionSet::IndexOfNumber(64) == 27);
static_assert(GameActionSet::IndexOfNumber(18) == -1 && GameActionSet::IndexOfNumber(82) == -1);

namespace {

// The names in number order; a separator moves the count to the next block of 32.
constexpr const char* kGameActionNames[] = {
    "LEFT_ACTION", "RIGHT_ACTION", "UP_ACTION", "DOWN_ACTION", "CAMERA_LEFT_ACTION", "CAMERA_RIGHT_ACTION",
    "CAMERA_UP_ACTION", "CAMERA_DOWN_ACTION", "CAMERA_RESET", "PAUSE_MODE", "INFOS", "CONTEXT", "ACCEL", "BRAKE",
    "HANDBRAKE", "RESPAWN", "BOOST",
    "NEXTCONTEXT1",
    "PAD_DOWN", "PAD_LEFT", "PAD_UP", "PAD_RIGHT", "L_FRONT", "R_FRONT", "L_BACK", "R_BACK",
    "NEXTCONTEXT2",
    "MENU_UP", "MENU_DOWN", "MENU_RIGHT", "MENU_LEFT", "MENU_VALID", "MENU_CANCEL", "MENU_BACK", "MENU_L1",
    "MENU_R1", "MENU_L2", "MENU_R2", "MENU_START", "MENU_SELECT", "MENU_R3", "MENU_L3", "MENU_RESET", "MENU_VALI2",
    "END_CONTEXT",
};
static_assert(std::size(kGameActionNames) == GameActionSet::kActionCount, "45 action names with their boundaries");

constexpr std::array<NameKey_Z, GameActionSet::kActionCount> MakeInputActionKeys()
{
    std::array<NameKey_Z, GameActionSet::kActionCount> keys{};
    for (size_t i = 0; i < keys.size(); ++i)
        keys[i] = StaticNameKey(kGameActionNames[i]);
    return keys;
}

constexpr std::array<NameKey_Z, GameActionSet::kActionCount> kInputActionKeys = MakeInputActionKeys();

// The menu actions whose held button repeats.
constexpr const char* kGameActionRepeated[] = {"MENU_UP",     "MENU_DOWN", "MENU_RIGHT", "MENU_LEFT",
                                               "MENU_VALID",  "MENU_CANCEL", "MENU_BACK", "MENU_VALI2",
                                               "MENU_START",  "MENU_SELECT"};

bool IsGameActionSeparator(NameKey_Z key)
{
    return key == NameKeyOf("NEXTCONTEXT1") || key == NameKeyOf("NEXTCONTEXT2") || key == NameKeyOf("NEXTCONTEXT3");
}

// The directions, the camera, accelerate, brake and the menu directions read their channel with
// dead zones: a resting stick does not drift.
bool HasGameActionDeadZone(int32_t number)
{
    // Numbers 12 and 13 are ACCEL and BRAKE, counted from LEFT_ACTION as 0; moving a name in the
    // table means changing these literals too.
    return (number >= 0 && number <= 7) || number == 12 || number == 13 || (number >= 64 && number <= 67);
}

} // namespace

std::span<const NameKey_Z> InputActionKeys()
{
    return kInputActionKeys;
}

int32_t FindInputActionNumber(const char* name)
{
    const NameKey_Z wanted = NameKeyOf(name);
    int32_t number = 0;
    for (const char* entry : kGameActionNames) {
        const NameKey_Z key = NameKeyOf(entry);
        // Boundaries are tested before the wanted key, so asking for a boundary's own name gives
        // -1 and not a number.
        if (key == NameKeyOf("END_CONTEXT"))
            return -1;
        if (IsGameActionSeparator(key)) {
            // Rounds up to the next block: after BOOST the count is 17 and becomes 32, after
            // R_BACK it is 40 and becomes 64.
            number = (number / GameActionSet::kBlockSize + 1) * GameActionSet::kBlockSize;
            continue;
        }
        if (key == wanted)
            return number;
        ++number;
    }
    return -1;
}

void CreateGameActionSet(InputPlatForm_Z& input, GameActionSet& set)
{
    set.templateNumber = input.templates.Add();
    InputContext& context = input.templates[set.templateNumber];
    context.idBase = set.templateNumber << 16;
    context.active = 1;
    // The template may be a freed one taken again, so actions left in it must go before indices
    // are counted from 0.
    context.actions.clear();
    for (const auto& block : GameActionSet::kBlocks) {
        for (int32_t number = block[0]; number <= block[1]; ++number) {
            InputAction action;
            action.channel = number;
            const float deadZone = HasGameActionDeadZone(number) ? 0.2f : 0.0f;
            action.pressThreshold = deadZone;
            action.analogLow = deadZone;
            action.analogHigh = 0.9f;
            const int32_t index = static_cast<int32_t>(context.actions.size());
            // With template 2 the id base is 131072, so the action at index 5 gets handle 131077.
            set.handles[index] = index + context.idBase;
            context.actions.push_back(action);
        }
    }
    // Each name here must be in the name table, since a -1 would turn into a huge index.
    // MENU_START, for example, is number 75 and index 38.
    for (const char* name : kGameActionRepeated)
        context.actions[static_cast<size_t>(GameActionSet::IndexOfNumber(FindInputActionNumber(name)))].repeatEnabled = 1;
}
