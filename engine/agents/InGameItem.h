#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/NameKey_Z.h"

#include <cstdint>

/// One interface item of an in-game data layer as its description gives it: text, parameters,
/// lookup key, alignment and state flags, icon, colours, font, centre and scale. A plain record
/// of 212 bytes kept in the layer's item array; colours are r, g, b in 0 to 1.
struct InGameItem {
    static constexpr uint32_t kTextBytes = 128;
    static constexpr uint32_t kMaxParams = 8;
    static constexpr uint8_t kNoCentre = 255;
    static constexpr uint8_t kNoFont = 255;

    /// Bits of flags.
    static constexpr uint8_t kHidden = 0x01;
    static constexpr uint8_t kGreyed = 0x02;
    static constexpr uint8_t kAlignLeft = 0x04;
    static constexpr uint8_t kAlignRight = 0x08;
    static constexpr uint8_t kAlignHCenter = 0x0C;
    static constexpr uint8_t kAlignTop = 0x10;
    static constexpr uint8_t kAlignBottom = 0x20;
    static constexpr uint8_t kAlignVCenter = 0x30;
    static constexpr uint8_t kHasCentre = 0x40;

    /// An item with every default: the key and text of "NO_DATAS", white to grey, scale 1, font 0.
    static InGameItem Defaults();

    Handle_Z icon;                      ///< the icon's material, null for none
    NameKey_Z key = 0;                  ///< name key of the item's keyword
    char text[kTextBytes] = {};         ///< words joined by single spaces; pad symbols as bytes 128 to 138
    NameKey_Z params[kMaxParams] = {};  ///< name keys of the parameter words
    uint8_t paramCount = 0;
    uint8_t flags = 0;
    uint32_t gameWords[2] = {};         ///< the game's own, never set by a description
    uint8_t centreX = kNoCentre;
    uint8_t centreY = 0;
    uint8_t font = 0;                   ///< index in the system font list, kNoFont when not there
    float startColour[3] = {1.0f, 1.0f, 1.0f};
    float endColour[3] = {0.5f, 0.5f, 0.5f};
    float scale = 1.0f;
};
static_assert(sizeof(InGameItem) == 212);
