#pragma once

#include "engine/render/LightRecord.h"

class Object_Z;

/// What the light gatherings of the scene, the grid and a rig's omni links read of a light
/// object defined above them (the world's Omni_Z): the light it gives this frame, its colour
/// among it. Main thread.
class OmniLightLink {
public:
    virtual ~OmniLightLink() = default;
    /// The light's flags, range, cone, shading values and colour, for one gathering.
    virtual LightSource MakeLightSource() = 0;
};

/// The light an object of the light type gives when it is gathered: its own light when it has
/// one (an OmniLightLink), else a white light with its flags, as far as its bounding sphere
/// reaches.
LightSource GatheredLightSource(Object_Z& object);
