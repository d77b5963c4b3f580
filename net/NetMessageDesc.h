#pragma once

#include <cstdint>

/// One message between a pipe and the transport. On a receive call size carries the capacity of
/// data in and the message's size out.
struct NetMessageDesc {
    uint32_t size = 0;
    uint8_t* data = nullptr;
    uint32_t voice = 0;     ///< 0 game data, 1 voice
    uint32_t talkerId = 0;  ///< voice only
};
