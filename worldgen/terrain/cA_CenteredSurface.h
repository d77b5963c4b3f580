#pragma once

#include "worldgen/terrain/cA_BaseSurface.h"

/// The base of the surfaces placed around a centre point (big lakes, flat areas); adds nothing.
class cA_CenteredSurface : public cA_BaseSurface {
protected:
    cA_CenteredSurface() = default;
    cA_CenteredSurface(const cA_CenteredSurface&) = default;
    cA_CenteredSurface& operator=(const cA_CenteredSurface&) = default;
};
