#pragma once

#include "worldgen/terrain/QuantisedRect.h"

#include <cstdint>
#include <memory>

class GenWorldContext;

/// Where a mirrored surface is added or removed: the second generation context, whose form of
/// the surface's own kind takes it.
struct MirrorTarget {
    GenWorldContext* context = nullptr;
};

/// The root of every terrain surface (lakes, flats, bump, gulch and road segments): its bounds in
/// form coordinates and the handle of its copy in the second context (0: never mirrored). Read and
/// written by the thread that owns its generation context; crosses to the other context only as
/// a clone carried by the surface mirror queue.
class cA_BaseSurface {
public:
    virtual ~cA_BaseSurface() = default;
    /// A heap copy of the concrete surface.
    virtual std::unique_ptr<cA_BaseSurface> Clone() const = 0;
    /// Copies the surface into a new record of the target's form of its kind, files it in that
    /// form's cell grid and answers its 1-based id (0 when the form has no room).
    virtual uint16_t AddToForms(const MirrorTarget& target, uint32_t argument) const = 0;
    /// Removes surface id from the target's form of this kind. Called on the kind's prototype: the
    /// sending side's surface no longer exists.
    virtual void RemoveFromForms(const MirrorTarget& target, uint16_t id) const = 0;

    QuantisedRect rect;
    uint16_t mirrorHandle = 0;

protected:
    cA_BaseSurface() = default;
    cA_BaseSurface(const cA_BaseSurface&) = default;
    cA_BaseSurface& operator=(const cA_BaseSurface&) = default;
};
