#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/HashTable_Z.h"
#include "engine/maths/Mat4x4.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>
#include <vector>

class HandleManager_Z;
class Renderer_Z;

/// The in-game advertising manager: the cells, surfaces of the world that show advertisements of
/// an online service. A texture name of the world's materials is bound to a cell number by
/// "AddIGACell"; CreateCells gives each bound cell a bitmap that the service can fill; the mesh
/// drawing measures, for every cell drawn, its screen coverage and viewing angle with the frame
/// number, which the service reads to count impressions. The kernel creates one in
/// gData.igaManager at start-up. Main thread; dt in seconds; angles in degrees.
class IGAManager_Z {
public:
    /// Cell numbers run from 1 to this; a higher one is refused.
    static constexpr int32_t kMaxCells = 1024;
    static constexpr uint32_t kNoMeasureFlag = 0x40;

    /// One cell: its bitmap (a Bitmap_Z named "Cell") and its last measurement.
    struct Cell {
        Handle_Z bitmap;
        int32_t number = 0;             ///< 1-based
        int32_t frame = -1;             ///< frame counter of the last measurement, -1 before
        float coverage = 0.0f;          ///< percent of the viewport
        float angle = 0.0f;             ///< degrees between the surface normal and the view axis
    };

    /// What the measure reads of the drawing of one mesh.
    struct MeshView {
        uint32_t passWord = 0;          ///< not 0: a pass other than the scene's (nothing measured)
        uint32_t flags = 0;             ///< kNoMeasureFlag: nothing measured
        uint32_t modeBits = 0;          ///< bit 0 or 1: the quad is clipped to the viewport
        Mat4x4 worldView;               ///< mesh space to view space (the camera looks along +z)
        Mat4x4 projection;              ///< view space to clip space (row vectors)
        float viewport[4] = {};         ///< x, y, width, height in pixels
    };

    IGAManager_Z() = default;
    virtual ~IGAManager_Z();
    IGAManager_Z(const IGAManager_Z&) = delete;
    IGAManager_Z& operator=(const IGAManager_Z&) = delete;

    /// Sizes the cell list to the bound cells and creates their bitmaps, in ascending number;
    /// nothing without bound cells.
    virtual void CreateCells();
    virtual void Shutdown();
    /// Marks every cell bitmap, last to first.
    virtual void Mark();
    /// Once per frame; nothing here.
    virtual void Update(float dt);
    /// True; false would end start-up with this manager's fatal message.
    virtual bool Init();

    /// Binds the texture of that name key to cell number (1 to kMaxCells); false for another number.
    bool AddCell(NameKey_Z textureKey, int32_t number);
    /// Measures the cell shown by the renderer's current material (the name of its layer-0 bitmap)
    /// on the quad of corners (mesh space, in order round the quad) with that normal: viewing
    /// angle, coverage and frame. A ready cell bitmap becomes texture override 1: true then.
    bool MeasureCell(Renderer_Z& renderer, const MeshView& view, const Vec3f (&corners)[4], const Vec3f& normal);

    int32_t GetUsedCellCount() const { return usedCount; }
    bool IsCellUsed(int32_t index) const;
    const DynArray_Z<Cell, 8>& GetCells() const { return cells; }
    /// The cell index (number - 1) bound to a texture, or -1.
    int32_t FindCellIndex(NameKey_Z textureKey) const;

    /// Puts the marking of the cells into the advertising stage of the handle check.
    static void JoinHandleCheck(HandleManager_Z& handles);

private:
    Cell* FindCell(int32_t number);

    HashTable_Z cellMap;                ///< texture name key -> cell index
    std::vector<uint32_t> usedBits;     ///< bit i: cell index i is bound
    int32_t usedCount = 0;              ///< highest bound index + 1
    DynArray_Z<Cell, 8> cells;
};
