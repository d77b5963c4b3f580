#pragma once

#include "engine/kernel/DynArray_Z.h"

#include <cstdint>

class File_Z;

/// A cue marker of a music file: the name key of its label and the byte position in the file it
/// stands for (−1 when its cue point is missing or lies past the data).
struct WaveMarker {
    uint32_t labelKey;
    int32_t position;
};

/// What the music stream needs of a sound file before it opens it: the format, where the sample
/// data lies and the labelled cue markers, sorted by position with the missing ones last.
struct WaveInfo {
    /// Markers and cue points beyond this many are ignored; a real file has a few dozen.
    static constexpr uint32_t kMaxMarkers = 4096;

    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint32_t dataSize = 0;
    uint32_t dataOffset = 0;
    DynArray_Z<WaveMarker> markers;
};

/// Reads a RIFF "WAVE" file: its "fmt " and "data" chunks, and the "cue " points named by the
/// labels of a "LIST" "adtl" chunk. Chunks are walked by their sizes, padded to even sizes as RIFF
/// asks; a "fmt " chunk longer than 16 bytes has its rest skipped; cue and label counts and sizes
/// are checked against their chunk. False when the file cannot be opened, is not "RIFF"/"WAVE" or
/// has no format.
bool ReadWaveInfo(const char* path, WaveInfo& info);
bool ReadWaveInfo(File_Z& file, WaveInfo& info);

/// Reads the 20-byte header of a raw compressed music file (tag 0x69); the data is the rest.
bool ReadRawAdpcmInfo(const char* path, WaveInfo& info);
bool ReadRawAdpcmInfo(File_Z& file, WaveInfo& info);
