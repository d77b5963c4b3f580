#pragma once

#include "game/gui/StaticKeyTable.h"

#include <array>
#include <span>
#include <string_view>

/// The static name tables of the game side that have no owner below the interface, filled while
/// compiling: the button glyphs of the remapping texts ("PadGlyphKeys", absent 255, the glyph code
/// as a byte) and the six wheel dynamics names ("WheelDynamicsKeys", by wheel number). The pad
/// buttons, the action names, the effect materials and the bitmap formats keep their tables in
/// their own folders (InputPlatForm_Z, GameActionSet, FxMaterialTable, Bitmap_Z).
std::span<const StaticKeyTable> GameNameTables();
const StaticKeyTable* FindGameNameTable(std::string_view name);

/// Single keys read by one part of the game each.
namespace GameKeys {
inline constexpr NameKey_Z kDynObject = StaticNameKey("IT_DYNOBJ_G");
inline constexpr NameKey_Z kParticlesAgent = StaticNameKey("ParticlesAgent_Z");
inline constexpr NameKey_Z kImpactSmall = StaticNameKey("IMPACT_SMALL");
inline constexpr NameKey_Z kImpactMedium = StaticNameKey("IMPACT_MEDIUM");
inline constexpr NameKey_Z kImpactHigh = StaticNameKey("IMPACT_HIGH");
inline constexpr NameKey_Z kClutch = StaticNameKey("CLUTCH");
inline constexpr NameKey_Z kAction = StaticNameKey("ACTION");
inline constexpr NameKey_Z kInter = StaticNameKey("INTER");
inline constexpr NameKey_Z kLife = StaticNameKey("IT_LIFE");
inline constexpr NameKey_Z kLifePipe = StaticNameKey("IT_LIFE_PIPE");
inline constexpr NameKey_Z kLifeFull = StaticNameKey("IT_LIFEFULL");
inline constexpr NameKey_Z kEnergyLow = StaticNameKey("NRJ_LOW");
inline constexpr NameKey_Z kCollect = StaticNameKey("IT_COLLECT_G");
inline constexpr NameKey_Z kStarBox = StaticNameKey("XPLO_STARBOX");
inline constexpr NameKey_Z kAfterStart = StaticNameKey("AFTER_START");
inline constexpr NameKey_Z kAgentRoot = StaticNameKey("ABC_Agent");
inline constexpr NameKey_Z kLocalLookAt = StaticNameKey("LOCAL_LOOKAT");
inline constexpr NameKey_Z kDurationLeft = StaticNameKey("DURL");
inline constexpr NameKey_Z kDurationAdd = StaticNameKey("DUR_ADD");
inline constexpr NameKey_Z kStrength = StaticNameKey("STRENGTH");
inline constexpr NameKey_Z kCollectQuery = StaticNameKey("COLLECT");
inline constexpr NameKey_Z kVolumeAgent = StaticNameKey("VolumeAgent_Z");
inline constexpr NameKey_Z kLodAgent = StaticNameKey("LodAgent_Z");
inline constexpr NameKey_Z kAgent = StaticNameKey("Agent_Z");
inline constexpr NameKey_Z kAnimatedAgent = StaticNameKey("AnimatedAgent_Z");
} // namespace GameKeys
