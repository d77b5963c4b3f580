#pragma once

#include "engine/scene/SeadHandle_Z.h"

/// A grid object of a world under its own class name; it stores, loads and queries exactly as
/// SeadHandle_Z does. Owned by its world; main thread.
class OccludedSeadHandle_Z : public SeadHandle_Z {
public:
    ~OccludedSeadHandle_Z() override = default;
};
