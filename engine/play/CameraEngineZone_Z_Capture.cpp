/*
 * Sweeps the camera over a zone and paints a top-down map of frame rate or of the places it can
 * stand. StartCapture only sets the state; the first CaptureUpdate makes the map, and later ones
 * step through choosing a position, waiting there and painting its pixel. captureZone, null until
 * the map exists, separates the first frame from the rest. The mapped area and the step must stay
 * fixed during a run, because the sweep and the pixel positions are both computed from them.
 * EndCapture writes the file and clears the state, whichever way the run ends.
 */
#include "engine/play/CameraEngineZone_Z.h"

#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/ScalarMath.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/Viewport_Z.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/CameraZone_Z.h"
#include "engine/world/World_Z.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr uint32_t kZoneCaptureLog = 0x1;
// The camera is turned a little off the border it found, so it does not look along a wall.
constexpr float kCaptureHeadingOffset = 0.08726647f;
constexpr uint8_t kZoneLegendBytes[CameraEngineZone_Z::kLegendColours][3] = {
    {0, 229, 27}, {0, 178, 77}, {4, 131, 132}, {16, 92, 195}, {0, 16, 191},
    {255, 208, 0}, {255, 162, 0}, {255, 115, 0}, {255, 68, 0}, {225, 6, 0},
};

BitmapColor ZoneLegendColour(int32_t index)
{
    float rgba[4];
    CameraEngineZone_Z::GetLegendColour(index, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

bool IsWhitePixel(const BitmapColor& c)
{
    return c.red == 1.0f && c.green == 1.0f && c.blue == 1.0f && c.alpha == 1.0f;
}

// The band of the frame rate measured over the sample: 0 at twice the reference rate and
// faster, 9 for the slowest. A sample that took no time tells nothing about the rate and counts
// as the slowest rather than dividing by zero.
int32_t FrameRateBand(float sampleTime, float referenceRate)
{
    if (sampleTime <= 0.0f)
        return CameraEngineZone_Z::kLegendColours - 1;
    // The rate is 3 / sampleTime. With a reference of 60, a sampleTime of 0.05 s gives a rate of
    // 60 and band 10 - 60 * 10 / 120 = 5.
    const float band = 10.0f - 1.0f / (sampleTime / 3.0f) * 10.0f / (2.0f * referenceRate);
    if (!(band > 0.0f))
        return 0;
    return band >= 9.0f ? 9 : static_cast<int32_t>(std::trunc(band));
}

const char* CapturePrefix(int32_t mode)
{
    // Modes other than the two named ones share the last prefix.
    if (mode == CameraEngineZone_Z::kCaptureFrameRate)
        return "CAMFRAME";
    return mode == CameraEngineZone_Z::kCaptureText ? "CAMTEXT" : "CAMPATCH";
}

// The zone's name text, or its name key when the text is not known.
std::string CaptureZoneName(const CameraZone_Z& zone)
{
    if (!zone.name.empty())
        return zone.name;
    // Eight hex digits and the terminator fit; key 0x1A2B becomes 00001A2B.
    char key[16];
    std::snprintf(key, sizeof(key), "%08X", zone.GetNameKey());
    return key;
}

// The name goes into a file name of its own in the output folder: no folders, no way out.
bool IsPlainFileName(const std::string& name)
{
    return name.find_first_of("\\/:") == std::string::npos && name.find("..") == std::string::npos;
}

} // namespace

// Defined here, where Bitmap_Z is complete, because the header only declares it and the unique_ptr
// member needs the full type to delete its map.
CameraEngineZone_Z::CameraEngineZone_Z() = default;

CameraEngineZone_Z::~CameraEngineZone_Z()
{
    if (capturing)
        EndCapture();
}

void CameraEngineZone_Z::GetLegendColour(int32_t index, float (&rgba)[4])
{
    // An index out of range takes the nearest end of the legend, so the table is not read past its
    // bounds.
    const int32_t i = index < 0 ? 0 : index >= kLegendColours ? kLegendColours - 1 : index;
    for (int c = 0; c < 3; ++c)
        rgba[c] = static_cast<float>(kZoneLegendBytes[i][c]) / 255.0f;
    rgba[3] = 1.0f;
}

void CameraEngineZone_Z::InitCapture()
{
    // Must come before the SetCaptureParam calls below, which do nothing while a capture runs.
    capturing = 0;
    captureMap.reset();
    captureZone = Handle_Z();
    captureMode = 0;
    framesPerSample = kCaptureFramesPerSample;
    SetCaptureParam(0, 1.0f);
    SetCaptureParam(1, 250.0f);
    SetCaptureParam(2, 60.0f);
}

void CameraEngineZone_Z::SetCaptureParam(int32_t index, float value)
{
    // A new step in mid-run would no longer match the size of the map already made.
    if (capturing)
        return;
    if (index == 0 && value > 0.000001f)
        captureParams[0] = value;
    else if (index == 1 && value != 0.0f)
        captureParams[1] = std::trunc(value);
    else if (index == 2 && value != 0.0f)
        captureParams[2] = value;
}

void CameraEngineZone_Z::StartCapture(int32_t mode)
{
    if (capturing)
        return;
    captureTime = 0.0f;
    capturing = 1;
    captureMode = mode;
    // A frame-rate map always samples over the reset's frames: after a capture of another mode
    // the count would otherwise stay 0 and every position would read as the slowest.
    framesPerSample = mode == kCaptureFrameRate ? kCaptureFramesPerSample : 0;
}

// A returned world implies a camera node, which BeginCaptureMap relies on. The reverse does not
// hold: the node can be set while the result is null.
World_Z* CameraEngineZone_Z::GetViewportWorld(Node_Z*& cameraNode) const
{
    cameraNode = nullptr;
    Renderer_Z* renderer = gData.renderer;
    if (renderer == nullptr || viewportIndex < 0 || viewportIndex >= Renderer_Z::kViewportCount)
        return nullptr;
    Viewport_Z& viewport = renderer->GetViewport(viewportIndex);
    cameraNode = dynamic_cast<Node_Z*>(viewport.camera.Get());
    return cameraNode != nullptr ? dynamic_cast<World_Z*>(viewport.world.Get()) : nullptr;
}

bool CameraEngineZone_Z::BeginCaptureMap()
{
    Node_Z* cameraNode = nullptr;
    const World_Z* world = GetViewportWorld(cameraNode);
    CameraZoneHit hit;
    if (world == nullptr || !FindZoneHit(*world, cameraNode->GetWorldMatrix().Translation(), hit, -1))
        return false;
    const auto* zone = dynamic_cast<CameraZone_Z*>(hit.zone.Get());
    if (zone == nullptr)
        return false;
    // The area is rounded down to whole units: a centre of -3.5 becomes -4.
    for (int i = 0; i < 4; ++i)
        captureArea[i] = std::floor(zone->bounds[i]);
    // Pixels from the centre to the map's side: a half-size of 100 units at step 3 gives 34, so
    // the map is 68 pixels wide.
    const float halfSize = std::ceil(captureArea[3] / captureParams[0]);
    // Written as a negated range so that a NaN is refused too, before the conversion to an
    // integer.
    if (!(halfSize >= 1.0f && halfSize <= static_cast<float>(kMaxCaptureHalfSize))) {
        LogF(kZoneCaptureLog, 0, ">? Camera zone capture: a map of half-size %g pixels cannot be made",
             static_cast<double>(halfSize));
        return false;
    }
    const auto size = static_cast<int32_t>(2.0f * halfSize);
    auto map = std::make_unique<Bitmap_Z>();
    // 32-bit pixels: the legend and the samples are written through SetPixel and FillRect, which
    // only write 32- and 24-bit maps.
    if (!map->Create(BitmapFormat::BM_8888, size, size, nullptr))
        return false;
    map->Fill(BitmapColor{1.0f, 1.0f, 1.0f, 1.0f});
    zone->DrawIntoBitmap(*map, captureArea, 1.0f / captureParams[0]);
    // The legend is laid out on a 208-unit square and scaled to the map. Its rows are 20 apart, so
    // the last swatch ends at 180 + 24 = 204.
    const float u = static_cast<float>(size) / 208.0f;
    for (int32_t i = 0; i < kLegendColours; ++i) {
        const auto row = static_cast<float>(20 * i);
        map->FillRect(8.0f * u, (row + 8.0f) * u, 24.0f * u, (row + 24.0f) * u, ZoneLegendColour(i));
    }
    // The members are set only once nothing can fail, so a failed start leaves captureZone null.
    captureMap = std::move(map);
    captureZone = hit.zone;
    sweepX = 0.0f;
    sweepY = 0.0f;
    sampleState = 0;
    sampleTime = 0.0f;
    return true;
}

bool CameraEngineZone_Z::ChooseCapturePosition()
{
    Node_Z* cameraNode = nullptr;
    const World_Z* world = GetViewportWorld(cameraNode);
    const float s = captureArea[3];
    const float step = captureParams[0];
    const float end = 2.0f * (s - 2.0f);
    // Unusable positions are skipped within the same call, so one frame can pass over many of
    // them.
    for (;;) {
        // Stepping before the test moves past the position used last. With s = 100 and step 1, x
        // runs to 196, and then the next row starts at 0.
        sweepX += step;
        if (sweepX > end) {
            sweepX = 0.0f;
            sweepY += step;
            if (sweepY > end)
                return false;
        }
        // The height starts at the centre's plus the half-size; FindGroundBelow then lowers it to
        // the ground.
        testPosition =
            Vec3f(captureArea[0] - s - 2.0f + sweepX, captureArea[1] + s, captureArea[2] - s - 2.0f + sweepY);
        CameraZoneHit hit;
        if (world == nullptr || !FindZoneHit(*world, testPosition, hit, -1))
            continue;
        const auto* zone = dynamic_cast<CameraZone_Z*>(hit.zone.Get());
        if (zone == nullptr || !FindGroundBelow(*zone, testPosition))
            continue;
        // A segment out past the mapped area always meets the border of a zone it starts in.
        EdgeHit edge;
        InitEdgeHit(edge, testPosition, testPosition + Vec3f(2.0f * s + 4.0f, 0.0f, 0.0f));
        if (!CollideSegment(*zone, edge))
            continue;
        sampleTime = 0.0f;
        // The camera faces along the border edge: an edge running along +z gives an angle of 0
        // before the offset.
        PlaceCaptureCamera(testPosition, ATan2F(edge.direction.x, edge.direction.z) + kCaptureHeadingOffset);
        return true;
    }
}

void CameraEngineZone_Z::PlaceCaptureCamera(const Vec3f& position, float heading)
{
    Node_Z* cameraNode = nullptr;
    GetViewportWorld(cameraNode);
    if (cameraNode != nullptr) {
        cameraNode->SetPositionRotation(position, Quat::FromAxisAngle(Vec3f(0.0f, 1.0f, 0.0f), heading),
                                        cameraNode->GetLocalScale());
        cameraNode->Update();
    }
    // The camera has jumped, so smoothing from the old place must not carry over.
    ResetSmoothing();
}

void CameraEngineZone_Z::PaintCaptureSample()
{
    const float s = captureArea[3];
    const float step = captureParams[0];
    // World units become pixels counted from the area's low corner: with centre 0, half-size 100
    // and step 2, an x of -50 gives pixel 25.
    const auto x = static_cast<int32_t>(std::floor((testPosition.x + s - captureArea[0]) / step));
    const auto y = static_cast<int32_t>(std::floor((testPosition.z + s - captureArea[2]) / step));
    BitmapColor current;
    // A pixel that already has a colour, such as one under the legend, keeps it; one outside the
    // map is skipped.
    if (!captureMap->GetPixel(x, y, current) || !IsWhitePixel(current))
        return;
    const int32_t band = captureMode == kCaptureFrameRate ? FrameRateBand(sampleTime, captureParams[2]) : 0;
    captureMap->SetPixel(x, y, ZoneLegendColour(band));
}

void CameraEngineZone_Z::CaptureUpdate(float dt)
{
    // No zone yet means this is the first frame, which only makes the map and is not counted in
    // captureTime.
    if (captureZone.IsNull()) {
        if (!BeginCaptureMap())
            EndCapture();
        return;
    }
    captureTime += dt;
    if (sampleState == 0) {
        if (!ChooseCapturePosition()) {
            EndCapture();
            return;
        }
    } else if (sampleState <= framesPerSample) {
        // With 3 frames per sample, states 2 and 3 add their time and state 4 paints, five frames
        // per position. With 0, the frame after the choice paints.
        if (sampleState >= 2)
            sampleTime += dt;
    } else {
        PaintCaptureSample();
        // The next frame chooses the next position.
        sampleState = 0;
        // Returns before the increment below, which would turn the 0 into a 1 and skip the choice.
        return;
    }
    ++sampleState;
}

void CameraEngineZone_Z::EndCapture()
{
    // The zone can vanish during the sweep; the map is then dropped without a file.
    const auto* zone = dynamic_cast<CameraZone_Z*>(captureZone.Get());
    if (captureMap && zone != nullptr) {
        const std::string name = CaptureZoneName(*zone);
        std::string path;
        if (!IsPlainFileName(name)) {
            LogF(kZoneCaptureLog, 0, ">? Camera zone capture: zone name %s is not a file name", name.c_str());
        } else if (!DbPath::MakeOutputPath(std::string(CapturePrefix(captureMode)) + "_" + name + ".TGA",
                                           gData.paths[kPathOutput], path) ||
                   !captureMap->WriteTga(path.c_str())) {
            LogF(kZoneCaptureLog, 0, ">? Camera zone capture: cannot write the map of %s", name.c_str());
        }
        // 3725.5 s splits into 1 hour, 2 minutes and 5.5 s left in captureTime.
        captureHours = static_cast<int32_t>(std::floor(captureTime / 3600.0f));
        captureTime -= static_cast<float>(captureHours) * 3600.0f;
        captureMinutes = static_cast<int32_t>(std::floor(captureTime / 60.0f));
        captureTime -= static_cast<float>(captureMinutes) * 60.0f;
    }
    // Reached after a refused name or a failed write as well, so a new capture can start.
    capturing = 0;
    captureMap.reset();
    captureZone = Handle_Z();
}
