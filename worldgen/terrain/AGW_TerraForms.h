#pragma once

#include "engine/maths/Vec3f.h"
#include "worldgen/terrain/QuantisedRect.h"
#include "worldgen/terrain/TerraCellGrid.h"
#include "worldgen/terrain/TerraFormSettings.h"
#include "worldgen/terrain/TerraTileWindow.h"
#include "worldgen/terrain/cA_BaseSurface.h"

#include <cstdint>

class GenWorldContext;

/// The base of the five terrain forms (roads, big lakes, gulches, flats, bumps): the tile window
/// that follows the focus and asks the form to build each new tile, the cell grid that files the
/// form's surfaces, the form's generation context and its prepared flag. Each form adds its
/// surface list (ids 1 to 65535). Used only by the thread that steps its context; the one lock a
/// form takes is its context's mirror queue's, while it queues a request.
class AGW_TerraForms {
public:
    AGW_TerraForms() = default;
    AGW_TerraForms(const AGW_TerraForms&) = delete;
    AGW_TerraForms& operator=(const AGW_TerraForms&) = delete;

    /// Narrows the focus rectangle around the focus; nothing in the base.
    virtual void SetFocus(const Vec3f& position);
    /// Prepared flag cleared, tile window cleared, cell grid emptied, then ClearSurfaces.
    virtual void Reset();
    /// Builds job number job of tile (tileX, tileZ), adding the ids it creates to ids.
    virtual void BuildTile(TileSurfaceIds& ids, int32_t tileX, int32_t tileZ, int32_t job) = 0;
    /// True when preparation is complete; false in the base.
    virtual bool Prepare();
    /// Gathers the surfaces near a position for the per-point terms; nothing in the base.
    virtual int32_t BeginQuery(const Vec3f& position, float radius);
    virtual void EndQuery();
    /// The record of surface id (1-based); null for an id not in use.
    virtual cA_BaseSurface* GetSurface(uint16_t id) = 0;
    /// Empties the surface list, keeping its storage.
    virtual void ClearSurfaces() = 0;
    /// Queues the removal of the surface's mirror copy when it has one, takes it out of the cell
    /// grid and frees its record.
    virtual void ReleaseSurface(uint16_t id) = 0;
    /// A new record linked at the head of the surface list; 0 when 65535 are in use (the form
    /// then skips that surface; one log line per run).
    virtual uint16_t NewSurface() = 0;
    /// Every tile's surfaces released.
    virtual void ReleaseAll();
    virtual ~AGW_TerraForms() = default;
    /// Stores the context, ClearSurfaces, prepared flag cleared, focus rectangle the whole range.
    /// Every form then sets up its machinery with SetUpMachinery.
    virtual void Init(GenWorldContext& generationContext);

    /// The form's class name, as the form settings and the tools name it.
    virtual const char* ClassName() const { return "AGW_TerraForms"; }
    /// Tile jobs run so far (the forms that count them).
    virtual int32_t TilesBuilt() const { return 0; }
    /// Stamps a visit of the context's form-list loops (the context's visit counter).
    void MarkVisit(int32_t stamp) { lastVisit = stamp; }
    int32_t LastVisit() const { return lastVisit; }

    TerraTileWindow& TileWindow() { return tileWindow; }
    const TerraCellGrid& CellGrid() const { return cellGrid; }
    TerraCellGrid& CellGrid() { return cellGrid; }
    GenWorldContext* Context() const { return context; }
    bool IsPrepared() const { return prepared; }
    void SetPrepared(bool value) { prepared = value; }
    const QuantisedRect& FocusRect() const { return focusRect; }

    /// One log line per run when a form has no surface id left.
    static void LogNoSurfaceIdOnce();

protected:
    /// The ids the cell grid holds in the square of half-side radius about position, each once and
    /// in ascending order (a surface spanning several cells comes back once); their count, at most
    /// capacity.
    int32_t QueryCellIds(const Vec3f& position, float radius, uint16_t* ids, int32_t capacity) const;
    /// The cell grid and the tile window of a form, from its settings.
    void SetUpMachinery(const TerraFormSettings& settings);
    /// Mirrors a new surface into the second context when the context asks for it: a creation
    /// with a clone of surface, the kind's prototype and tag; the surface keeps the handle (0 when
    /// nothing was queued).
    void QueueMirrorCreate(cA_BaseSurface& surface, uint32_t tag, const cA_BaseSurface& prototype);
    /// The release every form's ReleaseSurface starts with: the removal of the mirror copy queued
    /// when there is one, then the id taken out of the cell grid.
    void ForgetSurface(uint16_t id, cA_BaseSurface& surface);

    QuantisedRect focusRect{0, 0, 65535, 65535};

private:
    TerraTileWindow tileWindow;
    TerraCellGrid cellGrid;
    GenWorldContext* context = nullptr;
    int32_t lastVisit = 0;
    bool prepared = false;
};
