#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

/// Byte offsets of the fields of a stored branch-kind record (552 bytes, little-endian). Flags
/// are 32-bit words, set when not zero; radii and offsets are fractions of the branch's own length
/// unless the name says world units.
namespace treekind {
constexpr size_t kGeneration = 0;
constexpr size_t kFirstChild = 4;
constexpr size_t kNextSibling = 8;
constexpr size_t kPlanar = 12;
constexpr size_t kLeafCard = 16;
constexpr size_t kCardOnePoint = 20;
constexpr size_t kProfile = 24;
constexpr size_t kLateDroop = 28;
constexpr size_t kGrowUp = 32;
constexpr size_t kCardUpright = 36;
constexpr size_t kRandomState = 44;
constexpr size_t kSkipProbability = 48;
constexpr size_t kSwayGrowth = 52;
constexpr size_t kOutwardMin = 56;
constexpr size_t kCardPosition = 60;
constexpr size_t kLengthVariation = 64;
constexpr size_t kAzimuthOffset = 68;
constexpr size_t kRibbonEndWidth = 72;
constexpr size_t kEnabled = 76;
constexpr size_t kLengthByPosition = 80;
constexpr size_t kDeviationByPosition = 84;
constexpr size_t kBendFirst = 88;
constexpr size_t kTip = 92;
constexpr size_t kHorizontal = 96;
constexpr size_t kRadiusFromParent = 104;
constexpr size_t kTube = 108;
constexpr size_t kLeavesUnbounded = 112;
constexpr size_t kChildrenPerParent = 116;
constexpr size_t kTubeThreshold = 120;
constexpr size_t kLeafLower = 124;
constexpr size_t kLeafUpper = 128;
constexpr size_t kLength = 132;
constexpr size_t kChildLength = 136;
constexpr size_t kSpanStart = 140;
constexpr size_t kSpanEnd = 144;
constexpr size_t kPositionJitter = 148;
constexpr size_t kLastPoint = 152;
constexpr size_t kPointJitter = 160;
constexpr size_t kDroop = 164;
constexpr size_t kSpanDivisor = 168;
constexpr size_t kAngleJitter = 172;
constexpr size_t kBaseRadius = 176;
constexpr size_t kStartRadius = 180;
constexpr size_t kEndRadius = 184;
constexpr size_t kRadiusVariation = 192;
constexpr size_t kBendA = 196;
constexpr size_t kBendB = 200;
constexpr size_t kDeviationA = 204;
constexpr size_t kDeviationB = 208;
constexpr size_t kTubeMaterial = 212;
constexpr size_t kTubeRepeatU = 216;
constexpr size_t kTubeRepeatV = 220;
constexpr size_t kTubeTexture = 224;
constexpr size_t kTubeColour = 256;
constexpr size_t kTubeSideLimit = 268;
constexpr size_t kRibbonOrientation = 272;
constexpr size_t kRibbonSteps = 276;
constexpr size_t kRibbonRows = 280;
constexpr size_t kRibbonStart = 284;
constexpr size_t kRibbonEnd = 288;
constexpr size_t kLeafHalfWidth = 292;
constexpr size_t kLeafHalfHeight = 296;
constexpr size_t kLeafMaterial = 300;
constexpr size_t kLeafRepeatU = 304;
constexpr size_t kLeafRepeatV = 308;
constexpr size_t kLeafTexture = 312;
constexpr size_t kLeafColour = 344;
constexpr size_t kLengthOffset = 364;
constexpr size_t kProfileTable = 400;
constexpr size_t kOutwardMax = 496;
constexpr size_t kDroppableCount = 500;
constexpr size_t kDroppable = 504;
constexpr size_t kTextureBytes = 32;
constexpr size_t kMaxPoints = 12;
} // namespace treekind

/// A tree description as the generator takes it: the 132-byte header and nine branch-kind records
/// of 552 bytes, kept as stored bytes and read through the accessors below, then the file's name
/// and the statistics that loading computes. Record 0 is the trunk kind. Plain data; any thread.
struct TreeDescription {
    static constexpr size_t kHeaderBytes = 132;
    static constexpr size_t kKindBytes = 552;
    static constexpr size_t kMaxKinds = 9;
    static constexpr size_t kVersionOffset = 0;
    static constexpr size_t kCountOffset = 4;
    static constexpr size_t kSizeOffset = 8;
    static constexpr size_t kVariationOffset = 12;
    static constexpr size_t kSinkOffset = 52;
    static constexpr size_t kNameOffset = 96;
    static constexpr size_t kNameBytes = kHeaderBytes - kNameOffset;
    static constexpr size_t kFileNameBytes = 260;
    static constexpr size_t kStatisticsRuns = 11;
    /// The last stored version without a header: its records start at byte 4.
    static constexpr int32_t kLastHeaderlessVersion = 101;

    uint8_t header[kHeaderBytes] = {};
    uint8_t kinds[kMaxKinds][kKindBytes] = {};
    /// The file name as given to the loader (cut to the field, ending with a zero).
    char fileName[kFileNameBytes] = {};
    /// A tenth of the triangle total of ten seeds at u = 0, 0.1, ..., 1.
    float triangles[kStatisticsRuns] = {};
    float largestHeight = 0.0f;
    float largestWidth = 0.0f;

    int32_t Version() const { return HeaderInt(kVersionOffset); }
    /// Colour variation factor k (0 to 5).
    float Variation(int k) const { return HeaderFloat(kVariationOffset + 4 * static_cast<size_t>(k)); }
    /// The trunk starts this fraction of its length below the given position.
    float Sink() const { return HeaderFloat(kSinkOffset); }
    /// The tree's name: at most kNameBytes - 1 characters, set from the file name when loading.
    const char* Name() const { return reinterpret_cast<const char*>(header + kNameOffset); }

    int32_t HeaderInt(size_t offset) const { return static_cast<int32_t>(ReadWord(header + offset)); }
    float HeaderFloat(size_t offset) const { return WordFloat(ReadWord(header + offset)); }
    int32_t KindInt(size_t kind, size_t offset) const { return static_cast<int32_t>(ReadWord(kinds[kind] + offset)); }
    float KindFloat(size_t kind, size_t offset) const { return WordFloat(ReadWord(kinds[kind] + offset)); }
    void SetKindInt(size_t kind, size_t offset, int32_t value) { WriteWord(kinds[kind] + offset, static_cast<uint32_t>(value)); }
    void SetKindFloat(size_t kind, size_t offset, float value) { WriteWord(kinds[kind] + offset, FloatWord(value)); }
    void SetHeaderInt(size_t offset, int32_t value) { WriteWord(header + offset, static_cast<uint32_t>(value)); }
    void SetHeaderFloat(size_t offset, float value) { WriteWord(header + offset, FloatWord(value)); }

    static uint32_t ReadWord(const uint8_t* p)
    {
        return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
    }
    static void WriteWord(uint8_t* p, uint32_t v)
    {
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
        p[2] = static_cast<uint8_t>(v >> 16);
        p[3] = static_cast<uint8_t>(v >> 24);
    }
    static float WordFloat(uint32_t w)
    {
        float f;
        std::memcpy(&f, &w, sizeof f);
        return f;
    }
    static uint32_t FloatWord(float f)
    {
        uint32_t w;
        std::memcpy(&w, &f, sizeof w);
        return w;
    }
};
