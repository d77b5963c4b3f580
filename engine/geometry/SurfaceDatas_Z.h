#pragma once

#include "engine/geometry/PointsDatas_Z.h"

/// The per-object data of a curved surface. Owned by the class manager; main thread.
class SurfaceDatas_Z : public PointsDatas_Z {
public:
    /// A new "SurfaceDatas_Z" under this object's name carrying this data's base values.
    void Clone(Handle_Z& out, Handle_Z owner) override;
};
