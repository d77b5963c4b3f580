/*
 * Builds the light of a gathered object; the cross-cast finds classes that derive from both
 * Object_Z and OmniLightLink.
 */
#include "engine/scene/OmniLightLink.h"

#include "engine/scene/Object_Z.h"

LightSource GatheredLightSource(Object_Z& object)
{
    if (auto* light = dynamic_cast<OmniLightLink*>(&object))
        return light->MakeLightSource();
    LightSource source;
    source.object = &object;
    source.flags = object.flags;
    source.range = object.bounds[3];
    source.secondRange = object.bounds[3];
    return source;
}
