#pragma once

/// Single-precision sines of many values at once, each bit for bit the C library's std::sin(float)
/// on this machine. The generated world's heights are made of such sines: where the processor has
/// FMA and AVX2 (where the C library takes its FMA sine), four are found side by side by the same
/// steps that sine takes, the reduction by pi/2 and the two polynomials in double precision, with
/// the same fused products; elsewhere, and for NaNs, infinities and values below 2^-12, each value
/// is passed to the C library. Any thread.
///
/// out[i] = std::sin(x[i]) for i < n; out may be x.
void SineLanes(const float* x, float* out, int n);

/// Whether SineLanes finds its sines side by side here (false: one C library call each).
bool SineLanesSideBySide();
