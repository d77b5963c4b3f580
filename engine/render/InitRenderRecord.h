#pragma once

class DrawContext;

/// Resets the per-object render record that the renderer, the node and light set-up and the
/// light gathering fill: colour and level factors back to 1, vectors and matrices to their
/// rest values, every count, list and pointer to 0.
void InitRenderRecord(DrawContext& record);
