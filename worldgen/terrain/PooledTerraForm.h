#pragma once

#include "worldgen/terrain/AGW_TerraForms.h"
#include "engine/kernel/LinkedPool.h"

#include <cstdint>

/// A terrain form whose surfaces are records of one type in a linked pool (ids 1 to 65535): the
/// surface list's bookkeeping that the big lakes, gulches, flats and bumps share.
template <class Surface>
class PooledTerraForm : public AGW_TerraForms {
public:
    ~PooledTerraForm() override { surfaces.Clear(true); }

    cA_BaseSurface* GetSurface(uint16_t id) override { return surfaces.IsUsed(id) ? &surfaces[id] : nullptr; }
    void ClearSurfaces() override { surfaces.Clear(false); }
    void ReleaseSurface(uint16_t id) override
    {
        if (!surfaces.IsUsed(id))
            return;
        ForgetSurface(id, surfaces[id]);
        surfaces.Free(id);
    }
    uint16_t NewSurface() override { return surfaces.Take(); }

    /// A copy of a surface filed in the cell grid without building anything (the second context's
    /// mirror of a surface); 0 when no id is left.
    uint16_t AddCopy(const Surface& copy)
    {
        const uint16_t id = NewSurface();
        if (id == 0)
            return 0;
        surfaces[id] = copy;
        CellGrid().Insert(id);
        return id;
    }
    /// Takes a copy out of the cell grid and frees its record.
    void RemoveCopy(uint16_t id)
    {
        if (!surfaces.IsUsed(id))
            return;
        CellGrid().Remove(id);
        surfaces.Free(id);
    }
    uint32_t SurfaceCount() const { return surfaces.Count(); }

protected:
    LinkedPool<Surface, uint16_t, 0xFFFF> surfaces;
};
