/*
 * Defines the shared masks, constant-initialised to zero before any dynamic initialiser runs.
 */
#include "engine/render/RenderFeatureMasks.h"

constinit RenderFeatureMasks gRenderFeatureMasks;
