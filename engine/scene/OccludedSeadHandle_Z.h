#pragma once

#include "engine/scene/SeadHandle_Z.h"

/// The spatial grid kind that a world keeps for occlusion-aware display; it stores and queries
/// exactly as SeadHandle_Z does. Owned by its world; main thread.
class OccludedSeadHandle_Z : public SeadHandle_Z {
public:
    ~OccludedSeadHandle_Z() override = default;
};
