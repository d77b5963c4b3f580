#pragma once

#include "platform/host/gfx/GfxAdapter.h"

#include <memory>

/// Where the renderer's graphics system comes from: each Open is one attempt to make the adapter
/// (the renderer retries failed attempts). Owned by whoever installs the renderer; outlives it.
class AdapterSource {
public:
    virtual ~AdapterSource() = default;
    /// One attempt; `out` stays empty on failure.
    virtual host::GfxResult Open(std::unique_ptr<host::GfxAdapter>& out) = 0;
};
