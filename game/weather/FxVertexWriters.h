#pragma once

#include "engine/maths/Vec3f.h"

#include <cstdint>

struct FxDrawerVertex;
struct FxProjectionQuad;
struct FxQuadVertex;
struct SpecialEffectsParticle_G;
struct SpecialEffectsQuad_G;
struct SpecialEffectsRibbon_G;

// The effects' vertex writers: each writes the four 32-byte vertices of one element, or the two
// vertices a point of a ribbon.

/// A sprite (kind 1) or, with oriented set, a billboard stretched along y by its size curve x size
/// (kind 2).
void WriteParticleVertices(const SpecialEffectsParticle_G& p, FxQuadVertex* out, bool oriented);
/// A free quad: its own corners, the first corner's colour on all four.
void WriteQuadVertices(const SpecialEffectsQuad_G& q, FxQuadVertex* out);
/// A projection quad: one screen position, the corners in the offsets, texture pairs 0, 3, 1, 2.
void WriteProjectionVertices(const FxProjectionQuad& q, FxQuadVertex* out);
/// The 2 x points vertices of a ribbon facing along normal; returns the count written.
int32_t WriteRibbonVertices(const SpecialEffectsRibbon_G& r, const Vec3f& normal, uint32_t ribbonFlags,
                            FxQuadVertex* out);
/// The four drawer vertices of a particle handed to the particle drawer at birth.
void WriteDrawerVertices(const SpecialEffectsParticle_G& p, FxDrawerVertex* out);
/// The four-float selector the drawer's vertex program reads from a 16-bit curve code.
void CurveSelector(uint16_t code, float (&out)[4]);
