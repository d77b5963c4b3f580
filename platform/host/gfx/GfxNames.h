#pragma once

#include "platform/host/gfx/GfxTypes.h"

namespace host {

/// Readable names of the layer's values, for call traces and messages.
const char* GfxName(GfxResult value);
const char* GfxName(GfxFormat value);
const char* GfxName(GfxPool value);
const char* GfxName(GfxPrimitive value);
const char* GfxName(GfxRenderState value);
const char* GfxName(GfxSamplerState value);
const char* GfxName(GfxTextureFilter value);
const char* GfxName(GfxDeclType value);
const char* GfxName(GfxDeclUsage value);
const char* GfxName(GfxProgramStage value);
const char* GfxName(GfxResourceType value);
const char* GfxName(GfxQueryIssue value);

} // namespace host
