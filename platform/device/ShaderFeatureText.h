#pragma once

#include <cstdint>

/// Size of every flag text buffer of the variant table; the longest generated text stays under 180.
constexpr uint32_t kShaderFlagTextBytes = 256;

/// Lighting modes of the first key part of a shader set path.
enum class LightingMode : int32_t {
    Radiosity = 0,
    Plain = 1,
    RadiosityVertexLight = 2,
    VertexLight = 3,
    RadiosityShadowMap = 4,
    ShadowMap = 5,
    Scat = 6,
    ScatShadowMap = 7,
};

/// Writes the text every generated flag text of the mode begins with ("bVLight" for mode 3, empty
/// for modes 1, 6 and above 7).
bool InitModeFlagText(int32_t mode, char (&text)[kShaderFlagTextBytes]);
/// True when the low nine bits of the feature flags share no bit with the mode's mask, have the base
/// bit 0, and do not combine bit 3 with bit 5 or bit 7.
bool IsValidFeatureCombination(int32_t mode, uint32_t flags, int32_t geometryClass);
/// The mode text followed by the token group of each set feature bit; false, text untouched, for a
/// combination that is not valid for the mode and class.
bool BuildFeatureFlagText(int32_t geometryClass, int32_t mode, uint32_t flags, char (&text)[kShaderFlagTextBytes]);
/// False only for material kind 2 (screen-space environment map) in mode 3.
bool MaterialAllowedInMode(int32_t kind, int32_t mode);
