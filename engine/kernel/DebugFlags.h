#pragma once

#include <cstdint>

/// Bits of gData.debugFlags[0] that the debug commands switch; the subsystems test them where the
/// feature lives. Bit 2 (kDebugFlagNoMirroring) is the file layer's, bit 6
/// (kDebugFlagDisableConsole) the console's.
constexpr uint32_t kDebugFlagPosPerso = 0x8u;           ///< player position overlay
constexpr uint32_t kDebugFlagDisplayFps = 0x10u;        ///< frame statistics over the game view
constexpr uint32_t kDebugFlagFrameBar = 0x20u;
constexpr uint32_t kDebugFlagDisableAssert = 0x80u;
constexpr uint32_t kDebugFlagDisableMusic = 0x100u;
constexpr uint32_t kDebugFlagDisableMovie = 0x200u;
constexpr uint32_t kDebugFlagSkipMovie = 0x400u;
constexpr uint32_t kDebugFlagIngameConsole = 0x800u;    ///< "DisableIngameConsole": console lines drawn
constexpr uint32_t kDebugFlagSkelDynamic = 0x1000u;
constexpr uint32_t kDebugFlagL2R2 = 0x2000u;
constexpr uint32_t kDebugFlagDmaProfiler = 0x8000u;
constexpr uint32_t kDebugFlagCheckMemory = 0x10000u;
constexpr uint32_t kDebugFlagTsProfiler = 0x20000u;
constexpr uint32_t kDebugFlagNoDebugMouse = 0x40000u;   ///< set: the debug mouse is off
constexpr uint32_t kDebugFlagNoMouseCamera = 0x80000u;
constexpr uint32_t kDebugFlagPopupMenu = 0x100000u;
constexpr uint32_t kDebugFlagMemInfos = 0x400000u;
constexpr uint32_t kDebugFlagTexInfos = 0x8000000u;
constexpr uint32_t kDebugFlagSoundInfo = 0x20000000u;
constexpr uint32_t kDebugFlagStream = 0x40000000u;
/// Bit of gData.debugFlags[1] (bit 33 of the set): the pop-in of streamed resources is shown.
constexpr uint32_t kDebugFlagHighStreamPoping = 0x2u;
