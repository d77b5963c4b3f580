#pragma once

#include "engine/play/ObjectGame_Z.h"

#include <cstdint>

/// The route guidance manager of a game, in its least form: its seven slots start unused.
/// Created by the class manager; main thread.
class GPSMgr_G : public ObjectGame_Z {
public:
    static constexpr int kSlotCount = 7;
    GPSMgr_G();
    int32_t slots[kSlotCount];
};
