#pragma once

#include "platform/device/ScreenEffectData.h"

class Material_Z;

/// The settings of a radial blur as a system material keeps them: its colour is the fans' centre
/// colour, its opacity the strength, its second colour the rim colour and its four factors the
/// layers' opacities. No material: a blur of strength 0, which draws nothing.
RadialBlurParams RadialBlurOfMaterial(const Material_Z* material);
