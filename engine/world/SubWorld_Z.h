#pragma once

#include "engine/scene/ResourceObject_Z.h"

/// A sub-world marker read from a big file; it has no fields of its own. Owned by the class
/// manager; main thread.
class SubWorld_Z : public ResourceObject_Z {
public:
    ~SubWorld_Z() override;
};
