#pragma once

#include <cstdint>
#include <string>

class PlatformFile;

/// Bits that switch mirroring off: debug flag 0x4 ("DisableFileMirroring") and the debug popup
/// menu's first mask bit 0x800.
constexpr uint32_t kDebugFlagNoMirroring = 0x4u;
constexpr uint32_t kPopupMaskNoMirroring = 0x800u;

/// Keeps a local copy of a slow data file: outPath becomes the copy in the mirror folder (under
/// the output folder), refreshed when its time stamp differs from the source's. False, with
/// outPath the resolved name, when mirroring is off or the copy cannot be made. Main thread.
bool MirrorFile(const char* name, std::string& outPath, PlatformFile& files);
