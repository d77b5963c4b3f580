#pragma once

class Bitmap_Z;
class Material_Z;

/// The settings of one radial blur: fan colours at the centre and at the rim (0 to 1; 1 keeps the
/// picture's brightness), the strength that scales the layers' opacities, and the opacity of each
/// of the four zoomed layers. A strength of 0 or less turns the blur off.
struct RadialBlurParams {
    float innerColour[3] = {};
    float strength = 0.0f;
    float outerColour[3] = {};
    float opacity[4] = {};
};

/// The system data's objects that the render passes and the screen effects draw with, as the
/// platform start-up finds them; null for one that is missing, or a blur of strength 0, whose
/// effect is then skipped.
struct ScreenEffectData {
    Material_Z* defaultMaterial = nullptr;      ///< "DefaultMaterial": the shadow darkening's material
    Material_Z* stencilMaterial = nullptr;      ///< "StencilMaterial": the shadow colour and strength
    Material_Z* bloomMaterial = nullptr;        ///< "BloomMaterial": the glow threshold and strength
    Bitmap_Z* whiteTexture = nullptr;           ///< "WhiteTexture"
    Material_Z* noiseHdr = nullptr;             ///< "NOISE_HDR", when a library has it
    RadialBlurParams wavyRadialBlur;            ///< the blur of viewport flag 0x80 (strength 0: off)
    RadialBlurParams radialBlur;                ///< the low-dynamic-range blur of flag 0x8000 (0: off)
};
