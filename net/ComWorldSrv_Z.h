#pragma once

#include "net/ComWorld_Z.h"

/// A server's world: object ids come from a counter that starts at 1.
class ComWorldSrv_Z : public ComWorld_Z {
public:
    uint32_t NextObjectId() override;

private:
    uint32_t nextObjectId = 1;
};
