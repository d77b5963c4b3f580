#pragma once

#include "engine/render/BuildMesh.h"

#include <cstdint>

/// Packed vertex layouts read by the device and its shaders, by format code. Codes of one group
/// share a layout: 19-22 and 30-31 (24 bytes), 32-37 (72), 38-40, 41 and 42 (36). Every other
/// code has stride 0 and packs nothing.
uint32_t VertexFormatSize(uint32_t format);

/// IEEE half float, rounded by adding half a unit of the last kept place; denormals and overflow
/// to infinity included, NaN stays NaN.
uint16_t FloatToHalf(float value);
/// The float of an IEEE half (exact: every half is a float).
float HalfToFloat(uint16_t half);

/// Bytes floor(c x 127 + 128) of x, y, z and floor(a x 255): a << 24 | x << 16 | y << 8 | z.
uint32_t PackUnitVector(const float* vector, float a);

/// Bytes floor((c + 1) x 127) of x, y, z, w: w << 24 | x << 16 | y << 8 | z.
uint32_t PackBiasedVector(const float* vector);

/// The low 32 bits of floor(value), as the design's round-down conversions give them
/// (0x80000000 when out of range or NaN).
uint32_t FloorBits(float value);

/// Packs one vertex at out (VertexFormatSize(format) bytes); fields a format does not take
/// from this vertex kind are left as they were.
void PackFullVertex(uint32_t format, const FullVertex& vertex, uint8_t* out);
void PackLightVertex(uint32_t format, const LightVertex& vertex, uint8_t* out);

/// Packs every used vertex of the mesh whose map entry is set (not 0xFFFF) at its mapped
/// position of output. Slots at or beyond mapLength are not packed.
void WriteFullVertices(uint32_t format, const BuildMesh& mesh, const uint16_t* map, uint32_t mapLength,
                       uint8_t* output);
/// Packs one light vertex at output and returns the position after it.
uint8_t* WriteLightVertex(uint32_t format, uint8_t* output, const LightVertex& vertex);
