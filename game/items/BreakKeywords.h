#pragma once

#include "engine/kernel/NameKey_Z.h"
#include "engine/maths/Sphere.h"

#include <cstdint>
#include <string_view>
#include <vector>

// The readers of a breakable's texts: its keyword lines (what hits it, how many lives) and its
// action lines (what runs when it breaks or when a collectible is taken). Both read level data
// as it is: unknown keywords are skipped, an unreadable value keeps its default. Main thread.

/// The parameter block that a breakable's keyword lines fill.
struct BreakParams {
    uint32_t hitTypes = 0;
    uint32_t modifiers = 0;
    uint8_t needsActivation = 0;
    uint8_t hidden = 0;
    float radiusFactor = 1.0f;
    uint8_t needsSave = 0;
    /// Without an "NBLIFES" line 0: Reset then gives one life per collectible inside.
    int32_t lives = 0;
    float batonValue = 0.0f;
    float chili[2] = {0.0f, 0.0f};
    int32_t ttNumber = -1;
    float ttValue = 0.0f;
};

/// Hit type bits named by the keyword lines.
namespace BreakHit {
constexpr uint32_t kStomp = 0x1;
constexpr uint32_t kBaton = 0x20;
constexpr uint32_t kCharge = 0x100;
constexpr uint32_t kPunch = 0x400;
constexpr uint32_t kTestCol = 0x800;
constexpr uint32_t kOneShot = 0x1000;
} // namespace BreakHit

/// Reads every line of the text into the block (later lines win), keywords in any letter case.
void ReadBreakKeywords(std::string_view text, BreakParams& params);

/// The name of a breakable's collision sphere, in an object's sphere list or as the keyword of a
/// user-define line.
constexpr const char* kBreakCollisionSphereName = "COLLISION";

/// The collision sphere that a user-define text names: its first "COLLISION" line, read as
/// "COLLISION x y z radius" (the centre in the node's space). False, out untouched, when the text
/// has no such line or that line lacks one of the four numbers or gives a negative radius.
bool ReadBreakCollisionSphere(std::string_view text, Sphere& out);

/// One action line of a breakable or a collectible.
struct BreakAction {
    enum class Kind : uint8_t { PlayFx, PlaySound, Hide, Oups, StartAnim, Text, PlayRtc };
    Kind kind = Kind::Oups;
    /// PLAYFX and PLAYRTC: the name key of the effect or cut-scene (0 without a name).
    NameKey_Z name = 0;
    /// TT: the text number; hasNumber is false without one (the line then does nothing).
    int32_t number = 0;
    bool hasNumber = false;
};

/// The action lines in running order: the lines of the object's text (PLAYFX, PLAYSOUND, HIDE,
/// OUPS, STARTANIM, TT), then those of the node's own text (PLAYRTC). Other lines are skipped.
std::vector<BreakAction> ReadBreakActions(std::string_view objectText, std::string_view nodeText);

/// The hits that a body moving at that squared speed deals: 2 above 16, 1 above 4, else 0.
int32_t HitsFromSpeedSq(float speedSq);

/// The saved sets of broken breakables and collected items: bit n (byte n / 8, bit n mod 8) is
/// the item of save index n. Negative indices are never set.
void SetSaveBit(std::vector<uint8_t>& bits, int32_t index);
bool HasSaveBit(const std::vector<uint8_t>& bits, int32_t index);
