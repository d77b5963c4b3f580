#pragma once

#include "engine/maths/Vec3f.h"
#include "engine/render/Float4.h"

#include <cstdint>

/// The atmosphere of the sky and fog shaders: Rayleigh and Mie scattering with a phase term,
/// two height-limited fog layers, a band of haze, and the sky constants built from them for an
/// eye. Owned by value (the generated world keeps one and sets it from the weather); changed
/// only through Init, Set and SetWavelengthShift. Heights in world units. Main thread.
class ScatteringParams {
public:
    static constexpr int kParameterCount = 13;
    static constexpr int kSkyGroups = 11;

    Vec3f sunPoint{0.0f, 10000.0f, 0.0f};
    float g = 0.9f;                       ///< phase asymmetry (parameter 4)
    float param2Raw = 45.0f;
    float param3 = 1.0f;
    float rayleigh = 0.05f;               ///< parameter 0
    float mie = 0.0005f;                  ///< parameter 1
    float param2Multiplier = 1.0f;        ///< parameter 2 reads as raw x multiplier
    float heightA = 10000.0f;             ///< parameter 5
    float densityA = 0.7f;                ///< parameter 6
    float heightB = 500.0f;               ///< parameter 7
    float densityB = 0.5f;                ///< parameter 8
    float finalFactor = 1.0f;             ///< parameter 12
    float wavelengthShift = 0.0f;
    float bandDensity = 0.0f;             ///< parameter 9
    float bandBottom = 10000.0f;          ///< parameter 10
    float bandTop = 20000.0f;             ///< parameter 11
    /// Per channel (red, green, blue), in 1/m.
    float rayleighTotal[3] = {};
    float rayleighAngular[3] = {};
    float mieTotal[3] = {};
    float mieAngular[3] = {};
    /// The sky constants of the last BuildSkyConstants, in the shaders' register order.
    Float4 skyConstants[kSkyGroups];

    /// The defaults (those of Init).
    ScatteringParams();

    /// The defaults, with the coefficients of 0.65, 0.57 and 0.475 micrometres.
    void Init();
    /// Moves the three wavelengths by a shift (0 none) and recomputes the coefficients.
    void SetWavelengthShift(float shift);
    /// Coefficients from three inverse wavelengths in 1/m (red, green, blue).
    void ComputeCoefficients(float kr, float kg, float kb);
    /// Indexed access, index 0 to 12 (see the fields); other indices are ignored and read 0.
    void Set(int32_t index, float value);
    float Get(int32_t index) const;
    /// The fog and haze along the path from the eye to a point (0 for the band part when both
    /// are at the same height).
    float PathAmount(const Vec3f& eye, const Vec3f& point) const;
    /// Rebuilds skyConstants for an eye position.
    void BuildSkyConstants(const Vec3f& eye);

    /// g, parameters 2, 0 and 1 between a and b; parameter 3 from b.
    void Lerp(const ScatteringParams& a, const ScatteringParams& b, float t);
    /// Sum and scaling of g and parameters 2, 3, 0 and 1; zeroing of parameters 2, 3, 0 and 1.
    void AddScattering(const ScatteringParams& other);
    void ScaleScattering(float factor);
    void ZeroScattering();
    /// The coefficient triples 0 Rayleigh total, 1 Rayleigh angular, 2 Mie total, 3 Mie angular.
    float* Coefficients(int32_t which);
};
