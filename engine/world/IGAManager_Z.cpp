/*
 * Binds texture names to numbered advertising cells and measures how a drawn surface shows its
 * cell. AddCell records the bindings, CreateCells then builds one entry with a bitmap for each
 * number in use, and MeasureCell looks up the entry through the texture being drawn. Cell numbers
 * start at 1, while the map and the used bits hold the number less 1.
 */
#include "engine/world/IGAManager_Z.h"

#include "engine/kernel/BaseObject_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/HandleManager_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/CellCoverage.h"
#include "engine/scene/Material_Z.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDegreesPerRadian = 57.295776f;
constexpr int32_t kCellTextureStage = 1;

} // namespace

IGAManager_Z::~IGAManager_Z() = default;

bool IGAManager_Z::Init()
{
    return true;
}

void IGAManager_Z::Shutdown()
{
}

void IGAManager_Z::Update(float)
{
}

bool IGAManager_Z::AddCell(NameKey_Z textureKey, int32_t number)
{
    if (number < 1 || number > kMaxCells)
        return false;
    const auto index = static_cast<uint32_t>(number - 1);
    bool inserted = false;
    cellMap.Insert(textureKey, index, inserted);
    usedCount = std::max(usedCount, number);
    // Rounds up to whole 32-bit words: 33 cells take 2. usedCount never falls, so bits already set
    // are kept.
    usedBits.resize(static_cast<size_t>(usedCount + 31) / 32, 0u);
    // Cell 40 has index 39, which is bit 7 of word 1.
    usedBits[index / 32] |= 1u << (index % 32);
    return true;
}

bool IGAManager_Z::IsCellUsed(int32_t index) const
{
    return index >= 0 && index < usedCount && (usedBits[static_cast<size_t>(index) / 32] >> (index % 32) & 1u) != 0;
}

int32_t IGAManager_Z::FindCellIndex(NameKey_Z textureKey) const
{
    const HashTable_Z::Entry* entry = cellMap.Find(textureKey);
    return entry ? static_cast<int32_t>(entry->value) : -1;
}

// Must run after the AddCell calls it is to cover. Unused numbers leave no entry: with cells 1 and
// 3 bound, the list holds two.
void IGAManager_Z::CreateCells()
{
    if (usedCount == 0)
        return;
    ClassManager_Z* classes = gData.classManager;
    cells.Free();
    for (int32_t index = 0; index < usedCount; ++index) {
        if (!IsCellUsed(index))
            continue;
        Cell cell;
        cell.number = index + 1;
        // Without a class manager the cell keeps a null bitmap: it can still be measured, but
        // MeasureCell returns false for it.
        if (classes != nullptr)
            cell.bitmap = classes->NewObject(NameKeyOf("Bitmap_Z"), NameKeyOf("Cell"));
        cells.Add(cell);
    }
}

void IGAManager_Z::Mark()
{
    for (uint32_t i = cells.GetCount(); i > 0; --i) {
        if (BaseObject_Z* bitmap = cells[i - 1].bitmap.Get())
            bitmap->Mark();
    }
}

void IGAManager_Z::JoinHandleCheck(HandleManager_Z& handles)
{
    // The marker captures nothing and looks the manager up on each call, so it does nothing while
    // there is none.
    handles.SetMarker(HandleCheckStage::Advertising, [](HandleManager_Z&) {
        if (IGAManager_Z* manager = gData.igaManager)
            manager->Mark();
    });
}

// The cell list holds only the bound cells, so a cell is found by its number rather than at
// its index.
IGAManager_Z::Cell* IGAManager_Z::FindCell(int32_t number)
{
    for (Cell& cell : cells) {
        if (cell.number == number)
            return &cell;
    }
    return nullptr;
}

// Returns true only when the cell's bitmap has been set as the texture override. The draw state
// must already hold the surface's material, because the bitmap of its layer 0 identifies the cell.
bool IGAManager_Z::MeasureCell(Renderer_Z& renderer, const MeshView& view, const Vec3f (&corners)[4],
                               const Vec3f& normal)
{
    if (view.passWord != 0 || (view.flags & kNoMeasureFlag) != 0 || cells.GetCount() == 0)
        return false;
    const Material_Z* material = renderer.GetDrawState().material;
    const Bitmap_Z* texture = material != nullptr ? material->GetLayerBitmap(0) : nullptr;
    const int32_t index = texture != nullptr ? FindCellIndex(texture->GetNameKey()) : -1;
    Cell* cell = index >= 0 ? FindCell(index + 1) : nullptr;
    if (cell == nullptr)
        return false;

    Vec3f turned = Mat4x4::RotateVector(normal, view.worldView);
    const float length = turned.Length();
    if (length > 0.0f)
        turned = turned * (1.0f / length);
    // A normal of (0, 0, -1) in view space gives 0 degrees and one at right angles to the z axis
    // gives 90. The clamp matters because rounding can push the value just past 1, where acos
    // returns NaN.
    const float facing = std::clamp(-turned.z, -1.0f, 1.0f);
    const float angle = std::acos(facing) * kDegreesPerRadian;

    Vec3f viewCorners[4];
    for (int i = 0; i < 4; ++i)
        viewCorners[i] = Mat4x4::TransformPoint(corners[i], view.worldView);
    CellCoverage::Polygon quad;
    Vec2f pixels[4];
    // A quad that cannot be projected leaves the cell's previous measurement in place.
    if (!CellCoverage::Project(viewCorners, view.projection, view.viewport, pixels))
        return false;
    for (const Vec2f& p : pixels)
        quad.corners[quad.count++] = p;
    // Without clipping the area is still that of the projected quad: the angle between two of
    // its edges says nothing of its size.
    if ((view.modeBits & 0x3u) != 0)
        quad = CellCoverage::ClipToRect(quad, view.viewport);
    const float viewportArea = view.viewport[2] * view.viewport[3];
    cell->angle = angle;
    // A percentage of the viewport: a 320 by 180 quad in a 1280 by 720 viewport gives 6.25. An
    // empty viewport gives 0 instead of a division by zero.
    cell->coverage = viewportArea > 0.0f ? CellCoverage::FanArea(quad) / viewportArea * 100.0f : 0.0f;
    cell->frame = static_cast<int32_t>(gData.frameCounter);
    auto* bitmap = dynamic_cast<Bitmap_Z*>(cell->bitmap.Get());
    // Tested after the results are stored, so a cell whose bitmap is not ready is still measured.
    if (bitmap == nullptr || bitmap->ready == 0)
        return false;
    renderer.SetTextureOverride(bitmap, kCellTextureStage);
    return true;
}
