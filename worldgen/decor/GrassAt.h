#pragma once

#include "worldgen/decor/GrassTuft.h"

class GenWorldContext;

/// The grass of one whole-unit point: whether a tuft grows there, and the tuft. GrassAt reads the
/// context's grass cache first (an entry per (qx + 128 qz) mod 16384 of the quantised point, a
/// new key replacing the old) and fills it on a miss; EvalGrassTuft evaluates the ground itself:
/// the point jittered by the random table, its height and normal, the ground answer's grass
/// density (no tuft at 0.3 or less), size, kind, colours and light.
bool GrassAt(GenWorldContext& context, float x, float z, GrassTuft& tuft);
bool EvalGrassTuft(GenWorldContext& context, float x, float z, GrassTuft& tuft);

/// The ground evaluations EvalGrassTuft made since the context's thread started (a test view).
int GrassGroundEvaluations();
