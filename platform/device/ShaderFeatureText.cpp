/*
 * Decides which feature combinations a lighting mode admits and builds the flag text for them.
 * Both draw on one table indexed by mode number. BuildFeatureFlagText validates before it writes,
 * so a refused combination leaves the caller's buffer alone.
 */
#include "platform/device/ShaderFeatureText.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

struct ShaderModeText {
    const char* text;
    // A set bit forbids a feature: 0x1EC leaves only bits 0, 1 and 4 usable.
    uint32_t featureMask;
    uint32_t rotatingMeshMask;      ///< geometry class 7's mask in the scat modes
};

// Indexed by mode number, so the rows must keep the order of LightingMode.
constexpr ShaderModeText kShaderModeTexts[] = {
    {"bRadiosity+bRadiosityNormal", 0x000, 0x000},
    {"", 0x000, 0x000},
    {"bRadiosity+bVLight+bRadiosityNormal", 0x1EC, 0x1EC},
    {"bVLight", 0x1EC, 0x1EC},
    {"bRadiosity+bRadiosityNormal+bShadowMap", 0x000, 0x000},
    {"bShadowMap", 0x000, 0x000},
    {"", 0x002, 0x146},
    {"bShadowMap", 0x002, 0x146},
};

constexpr int32_t kRotatingMeshClass = 7;

// The order of the groups in a generated text (bit 0 is the base bit and has none).
struct ShaderFeatureToken {
    uint32_t bit;
    const char* group;
};

// This order, not the bit order, decides the text: flags 0x019 put "+bSpecular" before "+bNormal".
constexpr ShaderFeatureToken kShaderFeatureTokens[] = {
    {0x002, "+bEnvmap"},
    {0x010, "+bSpecular"},
    {0x008, "+bNormal+bCompression"},
    {0x020, "+bNormalLocal+bCompression"},
    {0x004, "+bOcclusion"},
    {0x080, "+bAddNormalLocal+bCompression"},
    {0x040, "+bDirt"},
    {0x100, "+bCubemap"},
};

const ShaderModeText* ModeTextOf(int32_t mode)
{
    if (mode < 0 || mode >= static_cast<int32_t>(std::size(kShaderModeTexts)))
        return nullptr;
    return &kShaderModeTexts[mode];
}

} // namespace

bool InitModeFlagText(int32_t mode, char (&text)[kShaderFlagTextBytes])
{
    const ShaderModeText* entry = ModeTextOf(mode);
    std::snprintf(text, sizeof text, "%s", entry != nullptr ? entry->text : "");
    return true;
}

bool IsValidFeatureCombination(int32_t mode, uint32_t flags, int32_t geometryClass)
{
    const ShaderModeText* entry = ModeTextOf(mode);
    // An unknown mode keeps mask 0 and bars no feature.
    uint32_t mask = 0;
    if (entry != nullptr)
        mask = geometryClass == kRotatingMeshClass ? entry->rotatingMeshMask : entry->featureMask;
    flags &= 0x1FF;
    if ((flags & mask) != 0 || (flags & 0x001) == 0)
        return false;
    // 0x029 is refused because it joins bits 3 and 5; 0x0A1 passes this test.
    return (flags & 0x008) == 0 || (flags & 0x0A0) == 0;
}

bool BuildFeatureFlagText(int32_t geometryClass, int32_t mode, uint32_t flags, char (&text)[kShaderFlagTextBytes])
{
    if (!IsValidFeatureCombination(mode, flags, geometryClass))
        return false;
    // Must come first: strncat appends to an already terminated string.
    InitModeFlagText(mode, text);
    for (const ShaderFeatureToken& token : kShaderFeatureTokens)
        if ((flags & token.bit) != 0)
            std::strncat(text, token.group, sizeof text - std::strlen(text) - 1);
    return true;
}

bool MaterialAllowedInMode(int32_t kind, int32_t mode)
{
    return !(kind == 2 && mode == static_cast<int32_t>(LightingMode::VertexLight));
}
