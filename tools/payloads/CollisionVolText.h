#pragma once

#include "engine/collision/CollisionVolData.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// A collision volume described as text, one keyword line each ("//" starts a comment):
///
///     volume NAME
///     box CX CY CZ SX SY SZ           an axis-aligned box: centre and edge lengths
///     enter KEY | leave KEY           message keys (0: the defaults 58 and 59)
///     ref INDEX NAME                  object reference 0..11 by name
///     value INDEX NUMBER              parameter 0..11
///     nodeanim NAME | materialanim NAME
///     id WORD | delay SECONDS
///     agent CLASS                     the agent class of the volume's node (its id word)
struct CollisionVolText {
    std::string name;
    CollisionVolData data;

    /// False with error naming the line; out is then left as it was.
    static bool Parse(std::string_view text, CollisionVolText& out, std::string& error);
};

/// The stored payload of the volume: 124 + 128 N + 4 A + 4 M bytes.
std::vector<uint8_t> WriteCollisionVolPayload(const CollisionVolData& data);
