#pragma once

#include <cstdint>

/// The pilot's looks as the career keeps them: eight choices counted from 1 (0 or below: none
/// saved), in the order they are applied (the head first, since the livery counts depend on it),
/// with the save's head default and the head livery index of each head. Owned by the game module's
/// career data, read and completed by Player_G::RestorePilotLooks; main thread.
struct PilotLookSave {
    enum Slot : int32_t { Head, HeadLivery, Chest, ChestLivery, Legs, LegsLivery, BodyColour, BodyLivery, kSlots };
    /// The heads whose livery index the save keeps.
    static constexpr int32_t kHeads = 8;

    int32_t choices[kSlots] = {};
    int32_t headDefault = 1;
    int32_t headLiveryIndex[kHeads] = {1, 1, 1, 1, 1, 1, 1, 1};

    /// The livery index of head n (from 1); 1 for a head past the table.
    int32_t HeadLiveryIndexOf(int32_t head) const
    {
        return head >= 1 && head <= kHeads ? headLiveryIndex[head - 1] : 1;
    }
};
