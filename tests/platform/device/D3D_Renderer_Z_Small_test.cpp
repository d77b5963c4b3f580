/*
 * Checks the renderer's small operations one by one: the gamma ramp, the camera factors, the
 * capture flag, two stubs and the reordering of faces and vertices. Gamma and mesh order are
 * tested both as free functions and through the renderer, whose device calls the recorder keeps as
 * text lines. Tests that count such lines clear them first, so that earlier calls do not count.
 * The mesh tests share a grid builder and a check that an order is a permutation.
 */
#include "engine/kernel/NameKey_Z.h"
#include "engine/render/VertexCacheOptimizer.h"
#include "platform/device/GammaRamp.h"
#include "platform/device/MeshOptimize.h"
#include "tests/platform/device/NullDeviceRendererTest.h"
#include "tests/support/TestClassManager.h"

#include <algorithm>
#include <numeric>

using RendererOperations = NullDeviceRendererTest;

TEST(DeviceGammaRamp, BuildsTheRampFromTheClampedSettings)
{
    struct Case {
        float brightness, contrast, gamma;
        uint16_t at0, at128, at255;
    };
    // The neutral row fits entry i standing for i / 256: 65535 x 128 / 256 = 32767.5, truncated,
    // and 65535 x 255 / 256 gives 65279, so it ends short of 65535. The last row fits lower limits
    // of 0, 0.5 and 0.5: 0.25 + 0.5 x (128 / 256)^2 = 0.375, and 0.375 x 65535 truncates to 24575.
    const Case cases[] = {
        {0.0f, 1.0f, 1.0f, 0, 32767, 65279},
        // Clamped to 0.5, 2 and 6 for the ramp.
        {0.7f, 3.0f, 10.0f, 0, 65535, 65535},
        {0.5f, 2.0f, 6.0f, 0, 65535, 65535},
        {-1.0f, 0.1f, 0.1f, 16383, 24575, 48895},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gamma);
        const host::GfxGammaRamp ramp = BuildGammaRamp(c.brightness, c.contrast, c.gamma);
        EXPECT_EQ(ramp.red[0], c.at0);
        EXPECT_EQ(ramp.red[128], c.at128);
        EXPECT_EQ(ramp.red[255], c.at255);
        EXPECT_EQ(ramp.red, ramp.green);
        EXPECT_EQ(ramp.red, ramp.blue);
        // Holds for the clamped extremes too: a ramp may run flat but must not fall.
        EXPECT_TRUE(std::is_sorted(ramp.red.begin(), ramp.red.end()));
    }
    const host::GfxGammaRamp straight = BuildGammaRamp(0.0f, 1.0f, 1.0f);
    EXPECT_EQ(*std::max_element(straight.red.begin(), straight.red.end()), 65279);
}

TEST(DeviceGammaRamp, OutOfRangeSettingsBuildTheRampOfTheirLimits)
{
    // Compares the whole red channel, where the cases above look at three entries.
    const host::GfxGammaRamp clamped = BuildGammaRamp(0.7f, 3.0f, 10.0f);
    const host::GfxGammaRamp limits = BuildGammaRamp(0.5f, 2.0f, 6.0f);
    EXPECT_EQ(clamped.red, limits.red);
}

TEST_F(RendererOperations, GammaSettingsKeepTheirValuesAndSendTheRamp)
{
    ASSERT_TRUE(Create());
    // Drops the lines that creating the device left behind, so the next check sees just the ramp
    // call.
    recorder.ClearLines();
    renderer->SetGammaRamp(0.0f, 1.0f, 1.0f);
    // The line shows the ramp's entries 0, 128 and 255, the same as the neutral case above.
    EXPECT_EQ(recorder.Lines(), std::vector<std::string>{"SetGammaRamp 0 32767 65279"});
    host::GfxGammaRamp sent;
    renderer->GetDevice()->GetGammaRamp(sent);
    EXPECT_EQ(sent.red, BuildGammaRamp(0.0f, 1.0f, 1.0f).red);

    renderer->SetGammaRamp(0.7f, 3.0f, 10.0f);
    // The getters return the settings as given; the limits apply to the ramp that is sent, not to
    // the stored values.
    EXPECT_FLOAT_EQ(renderer->GetBrightness(), 0.7f);
    EXPECT_FLOAT_EQ(renderer->GetContrast(), 3.0f);
    EXPECT_FLOAT_EQ(renderer->GetGamma(), 10.0f);
    renderer->GetDevice()->GetGammaRamp(sent);
    EXPECT_EQ(sent.red, BuildGammaRamp(0.5f, 2.0f, 6.0f).red);

    renderer->SetGammaRamp(0.1f, 1.0f, 2.0f);
    recorder.ClearLines();
    // Changing one setting sends a whole new ramp built from it and the two stored ones.
    renderer->SetContrast(1.5f);
    EXPECT_FLOAT_EQ(renderer->GetBrightness(), 0.1f);
    EXPECT_FLOAT_EQ(renderer->GetContrast(), 1.5f);
    EXPECT_FLOAT_EQ(renderer->GetGamma(), 2.0f);
    ASSERT_EQ(LinesStarting("SetGammaRamp").size(), 1u);
    renderer->GetDevice()->GetGammaRamp(sent);
    EXPECT_EQ(sent.red, BuildGammaRamp(0.1f, 1.5f, 2.0f).red);
    renderer->SetBrightness(0.2f);
    renderer->SetGamma(1.2f);
    EXPECT_FLOAT_EQ(renderer->GetBrightness(), 0.2f);
    EXPECT_FLOAT_EQ(renderer->GetGamma(), 1.2f);
    // One line each for contrast, brightness and gamma since the lines were cleared.
    EXPECT_EQ(LinesStarting("SetGammaRamp").size(), 3u);
}

TEST_F(RendererOperations, ViewportFactorsNegateTheVerticalScale)
{
    // Derives from the renderer to set cameraParams directly, so neither a device nor a viewport
    // is needed.
    struct ViewportFactorsRenderer : D3D_Renderer_Z {
        void SetFactors(const CameraParams& params) { cameraParams = params; }
    };
    ViewportFactorsRenderer factors;
    factors.SetFactors(CameraParams{{2.0f, 3.0f, 4.0f, 5.0f, 6.0f}});
    CameraParams out;
    factors.GetCameraParams(out);
    EXPECT_FLOAT_EQ(out.values[0], 2.0f);
    EXPECT_FLOAT_EQ(out.values[1], -3.0f);
    EXPECT_FLOAT_EQ(out.values[2], 4.0f);
    EXPECT_FLOAT_EQ(out.values[3], 5.0f);
    EXPECT_FLOAT_EQ(out.values[4], 6.0f);
}

namespace {

BaseObject_Z* ConstructCameraStandIn()
{
    // A plain base object is enough, because the test needs a handle that resolves and not a
    // working camera.
    return new BaseObject_Z();
}

} // namespace

TEST_F(RendererOperations, FactorsOfAViewportNeedACameraThatResolves)
{
    TestClassManager classes;
    classes->RegisterClass(nullptr, "BaseObject_Z", &ConstructCameraStandIn);
    Viewport_Z& viewport = renderer->GetViewport(Renderer_Z::kFullViewport);
    viewport.projection[Viewport_Z::kScreenScaleX] = 1.5f;
    viewport.projection[Viewport_Z::kScreenScaleY] = 2.5f;
    viewport.centreX = 320.0f;
    viewport.centreY = 240.0f;
    // The sevens are markers: if a refused call wrote to the output, the loop below would find
    // another value.
    CameraParams out{{7.0f, 7.0f, 7.0f, 7.0f, 7.0f}};
    viewport.camera = Handle_Z();
    EXPECT_FALSE(renderer->GetViewportCameraParams(Renderer_Z::kFullViewport, out));
    // -1 and kViewportCount are the nearest indices outside the range on either side.
    EXPECT_FALSE(renderer->GetViewportCameraParams(-1, out));
    EXPECT_FALSE(renderer->GetViewportCameraParams(Renderer_Z::kViewportCount, out));
    for (float value : out.values)
        EXPECT_FLOAT_EQ(value, 7.0f);

    viewport.camera = classes->NewObject(NameKeyOf("BaseObject_Z"), 0);
    ASSERT_FALSE(viewport.camera.IsNull());
    ASSERT_TRUE(renderer->GetViewportCameraParams(Renderer_Z::kFullViewport, out));
    EXPECT_FLOAT_EQ(out.values[0], 1.5f);
    EXPECT_FLOAT_EQ(out.values[1], -2.5f);
    // The one factor that comes from none of the values set above.
    EXPECT_FLOAT_EQ(out.values[2], 1.0f);
    EXPECT_FLOAT_EQ(out.values[3], 320.0f);
    EXPECT_FLOAT_EQ(out.values[4], 240.0f);
    classes.DeleteAll();
}

TEST_F(RendererOperations, CaptureRequestSetsTheFrameCaptureFlag)
{
    EXPECT_EQ(renderer->GetFlags() & 0x800u, 0u);
    // Even a null path raises the flag, and no device has been created.
    renderer->RequestCapture(nullptr);
    EXPECT_NE(renderer->GetFlags() & 0x800u, 0u);
}

TEST_F(RendererOperations, TheTwoStubsAnswerZeroAndDoNothing)
{
    ASSERT_TRUE(Create());
    recorder.ClearLines();
    EXPECT_EQ(renderer->ReservedD(1, 2, 3), 0);
    renderer->ReservedE(1, 2, 3, 4);
    // No recorded line means that neither stub reached the device.
    EXPECT_TRUE(recorder.Lines().empty());
}

namespace {

// A grid of n x n quads, its triangles in build order.
std::vector<uint16_t> OptimizeGridFaces(int n, int32_t& vertexCount)
{
    // Vertices are numbered row by row, n + 1 to a row, and the two triangles of a quad share the
    // edge from v + 1 to below. With n = 30 that makes 961 vertices and 1800 faces. The indices
    // are 16 bits wide, so n can be at most 255.
    std::vector<uint16_t> faces;
    const int stride = n + 1;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const auto v = static_cast<uint16_t>(y * stride + x);
            const auto below = static_cast<uint16_t>(v + stride);
            faces.insert(faces.end(), {v, static_cast<uint16_t>(v + 1), below, below, static_cast<uint16_t>(v + 1),
                                       static_cast<uint16_t>(below + 1)});
        }
    }
    vertexCount = stride * stride;
    return faces;
}

bool IsPermutation(const std::vector<uint32_t>& remap)
{
    // Works on a sorted copy, which must read 0, 1, 2 and so on; a duplicate, a gap or a number
    // out of range breaks the run. An empty order passes.
    std::vector<uint32_t> sorted = remap;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < sorted.size(); ++i)
        if (sorted[i] != i)
            return false;
    return true;
}

} // namespace

TEST_F(RendererOperations, FaceAndVertexOrdersArePermutationsThatHelpTheCache)
{
    int32_t vertexCount = 0;
    const std::vector<uint16_t> faces = OptimizeGridFaces(30, vertexCount);
    const auto faceCount = static_cast<int32_t>(faces.size() / 3);
    std::vector<uint32_t> faceOrder(static_cast<size_t>(faceCount));
    renderer->OptimizeFaces(faces.data(), faceCount, vertexCount, false, faceOrder.data());
    EXPECT_TRUE(IsPermutation(faceOrder));
    std::vector<uint16_t> ordered;
    // Entry i of the order names the old face that goes to place i, so copying the triples in this
    // sequence gives the new index list.
    for (uint32_t f : faceOrder)
        ordered.insert(ordered.end(), faces.begin() + 3 * f, faces.begin() + 3 * f + 3);
    // Fewer misses in a cache of 16 vertices is the gain expected; being a permutation alone would
    // also be true of an unchanged order.
    EXPECT_LT(CacheMissRatio(ordered.data(), faceCount, vertexCount, 16),
              CacheMissRatio(faces.data(), faceCount, vertexCount, 16));

    std::vector<uint32_t> vertexOrder(static_cast<size_t>(vertexCount));
    // Works from the reordered faces, since the vertex order follows their use: the first vertex
    // they name gets place 0.
    renderer->OptimizeVertices(ordered.data(), faceCount, vertexCount, false, vertexOrder.data());
    EXPECT_TRUE(IsPermutation(vertexOrder));
    EXPECT_EQ(vertexOrder[0], ordered[0]);

    // The same faces as 32-bit indices give the same orders.
    const std::vector<uint32_t> wide(faces.begin(), faces.end());
    std::vector<uint32_t> wideOrder(static_cast<size_t>(faceCount));
    // The parameter is a 16-bit pointer for either width; the true flag says that the data are
    // 32-bit indices. The face count stays the same.
    renderer->OptimizeFaces(reinterpret_cast<const uint16_t*>(wide.data()), faceCount, vertexCount, true,
                            wideOrder.data());
    EXPECT_EQ(wideOrder, faceOrder);
}

TEST_F(RendererOperations, MeshesTooSmallToGainOrBadFacesKeepTheirOrder)
{
    struct Case {
        const char* name;
        std::vector<uint16_t> faces;
        int32_t vertexCount;
        bool valid;
    };
    int32_t gridVertices = 0;
    // The next call overwrites gridVertices with 81, so the first case spells out its 16.
    std::vector<uint16_t> small = OptimizeGridFaces(3, gridVertices);   // 16 vertices: all fit the cache
    std::vector<uint16_t> outOfRange = OptimizeGridFaces(8, gridVertices);
    // An index equal to the vertex count is the smallest one out of range; it sits in the third
    // face.
    outOfRange[7] = static_cast<uint16_t>(gridVertices);
    const Case cases[] = {
        {"fits the cache", small, 16, true},
        {"index beyond the vertex count", outOfRange, gridVertices, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto faceCount = static_cast<int32_t>(c.faces.size() / 3);
        // Filled with 99 so that an order left unwritten cannot pass for the identity.
        std::vector<uint32_t> faceOrder(static_cast<size_t>(faceCount), 99);
        std::vector<uint32_t> vertexOrder(static_cast<size_t>(c.vertexCount), 99);
        // The return value tells the cases apart: true for a valid mesh with nothing to gain,
        // false for bad indices. Both still write the identity, so a caller that ignores the
        // result keeps its old order.
        EXPECT_EQ(OptimizeMeshFaces(c.faces.data(), faceCount, c.vertexCount, false, faceOrder.data()), c.valid);
        EXPECT_EQ(OptimizeMeshVertices(c.faces.data(), faceCount, c.vertexCount, false, vertexOrder.data()), c.valid);
        std::vector<uint32_t> identityFaces(faceOrder.size());
        std::iota(identityFaces.begin(), identityFaces.end(), 0u);
        std::vector<uint32_t> identityVertices(vertexOrder.size());
        std::iota(identityVertices.begin(), identityVertices.end(), 0u);
        EXPECT_EQ(faceOrder, identityFaces);
        EXPECT_EQ(vertexOrder, identityVertices);
    }
    uint32_t remap[1] = {5};
    // Null faces are refused too, yet the remap is written: the 5 becomes 0, the identity for one
    // face.
    EXPECT_FALSE(OptimizeMeshFaces(nullptr, 1, 3, false, remap));
    EXPECT_EQ(remap[0], 0u);
}
