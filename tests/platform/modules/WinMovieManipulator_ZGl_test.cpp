/*
 * Plays a short movie through the movie manager on a headless OpenGL renderer and compares pixels
 * of captured frames. The fixture encodes the clip, places it under the data root and registers
 * the classes by which the manager makes the movie and its picture. A test makes the device,
 * starts the movie, advances it with Update and draws one frame per capture. Without an OpenGL
 * context the tests are skipped.
 */
#include "platform/modules/WinMovieManipulator_Z.h"

#include "engine/kernel/DbPath.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/ManipulatorManager_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/SceneObjects.h"
#include "platform/device/GlAdapterSource.h"
#include "platform/host/movie/OgvWriter.h"
#include "platform/modules/WinMovie_Z.h"
#include "platform/os/WinFile_Z.h"
#include "tests/platform/device/NullDeviceRendererTest.h"
#include "tests/support/ScopedPaths.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/SharedShaderCache.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestClassManager.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr int32_t kMovieShotSize = 64;
// The clear colour {0, 0.5, 1} set in MakeDevice as bytes: 0.5 of 255 is 127.5, which ends as
// 0x7F.
constexpr uint32_t kMovieShotClear = 0x007FFFu;

// A pixel of the 32-bit top-first TGA capture as 0xRRGGBB.
uint32_t MovieShotRgb(const std::vector<uint8_t>& file, int32_t x, int32_t y)
{
    // After an 18-byte header come rows of 64 pixels of 4 bytes, blue first. Pixel (32, 32) starts
    // at 18 + (32 * 64 + 32) * 4 = 8338. The index isn't checked, so the file must have its full
    // 16402 bytes.
    const size_t at = 18 + (static_cast<size_t>(y) * kMovieShotSize + static_cast<size_t>(x)) * 4;
    return static_cast<uint32_t>(file[at]) | static_cast<uint32_t>(file[at + 1]) << 8 |
           static_cast<uint32_t>(file[at + 2]) << 16;
}

void ExpectRgbNear(uint32_t rgb, uint32_t expected, int tolerance, const char* what)
{
    // Compares blue, green and red on their own, since one difference over the packed number would
    // weigh red far more than blue.
    for (int shift = 0; shift < 24; shift += 8)
        EXPECT_NEAR(static_cast<int>(rgb >> shift & 0xFF), static_cast<int>(expected >> shift & 0xFF), tolerance)
            << what << " " << std::hex << rgb;
}

// A 16:9 movie of two flat frames (red, then green) written to the data root, played on viewport 4
// of a 64 × 64 headless GL screen and read back from the frame capture.
class GlMovie : public NullDeviceRendererTest {
protected:
    TempFolder temp;
    WinFile_Z files{[](int) {}};
    PlatformFile* previousFiles = nullptr;
    ScopedPaths paths;
    TestClassManager classes;
    SceneObjects sceneObjects;
    ManipulatorManager_Z scheduler;
    ScopedSlot<ManipulatorManager_Z> schedulerSlot{gData.manipulatorManager, &scheduler};
    ScopedSlot<Renderer_Z> rendererSlot{gData.renderer, nullptr};
    WinMovie_Z movies;
    ScopedSlot<Movie_Z> moviesSlot{gData.movieManager, &movies};
    std::unique_ptr<GlAdapterSource> adapters;

    void SetUp() override
    {
        NullDeviceRendererTest::SetUp();
        // Set after the base set-up and put back after the base teardown, so the base class meets
        // the same file layer both times.
        previousFiles = SetPlatformFile(&files);
        classes->RegisterClass(nullptr, "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Bitmap_Z", &Construct<Bitmap_Z>);
        classes->RegisterClass("ResourceObject_Z", "Material_Z", &Construct<Material_Z>);
        // The manager asks for the engine's class name, and this factory makes it the Windows
        // player, which Play relies on in its cast.
        classes->RegisterClass(nullptr, "MovieManipulator_Z", &Construct<WinMovieManipulator_Z>);
        WriteMovie(temp / "CLIP.ogv");
        std::string root = temp.Path() + "DATA";
        std::filesystem::create_directories(root);
        std::filesystem::rename(temp / "CLIP.ogv", root + "/CLIP.ogv");
        // Only the path given to the engine is put in upper case; the folder on disk keeps its
        // name. Finding the clip therefore depends on names being matched without regard to case.
        for (char& c : root)
            c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
        ScopedPaths::Set(kPathDbRoot, root.c_str());
        // Comes after the classes, the file layer and the root are in place.
        movies.Init();
        movies.SetColour({1.0f, 1.0f, 1.0f, 1.0f});
    }

    void TearDown() override
    {
        // Movies stop before the objects they made are deleted, and both go before the renderer
        // that holds their textures.
        movies.Shutdown();
        classes.DeleteAll();
        NullDeviceRendererTest::TearDown();
        SetPlatformFile(previousFiles);
    }

    static void WriteMovie(const std::string& path)
    {
        host::OgvWriter writer;
        host::OgvWriterSettings settings;
        // 32 by 18 is 16:9, so the square screen has to show bands above and below.
        settings.width = 32;
        settings.height = 18;
        ASSERT_TRUE(writer.Begin(settings));
        std::vector<uint8_t> pixels(32 * 18 * 4);
        // Each word is 0xAARRGGBB, which a little-endian machine stores as blue, green, red,
        // alpha. 0xFFC81E1E becomes the bytes 1E 1E C8 FF, a red pixel.
        for (const uint32_t bgra : {0xFFC81E1Eu, 0xFF1EC81Eu}) {
            for (size_t at = 0; at < pixels.size(); at += 4)
                std::memcpy(&pixels[at], &bgra, 4);
            ASSERT_TRUE(writer.AddFrame(pixels.data(), 32 * 4));
        }
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(writer.Finish(bytes));
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
    }

    bool MakeDevice()
    {
        adapters = std::make_unique<GlAdapterSource>(nullptr);
        std::unique_ptr<host::GfxAdapter> probe;
        // Opening an adapter on trial tells whether a context can be had at all. It is released
        // before the renderer opens its own.
        if (adapters->Open(probe) != host::GfxResult::Ok)
            return false;
        probe.reset();
        D3D_Renderer_Z::Environment env;
        env.adapters = adapters.get();
        // Waits are recorded instead of slept, so frame pacing doesn't slow the tests.
        env.wait = [this](uint32_t milliseconds) { waits.push_back(milliseconds); };
        env.shaderFolder = RIDGE_SHADER_FOLDER;
        env.shaderCacheFolder = SharedShaderCacheFolder();
        renderer->SetEnvironment(env);
        renderer->SetSceneObjectLink(&sceneObjects);
        gData.renderer = renderer.get();
        if (!renderer->CreateDevice(kMovieShotSize, kMovieShotSize, 0, true))
            return false;
        renderer->SetGlobalColour(Float4{0.0f, 0.5f, 1.0f, 1.0f});
        renderer->GetViewport(Renderer_Z::kFullViewport).SetRect(0, 0, kMovieShotSize, kMovieShotSize);
        return true;
    }

    WinMovieManipulator_Z& Play(uint32_t flags)
    {
        // EXPECT is used because ASSERT can't return from a function with a result. The new movie
        // is the last in the list, hence count - 1.
        EXPECT_TRUE(movies.Play("CLIP", flags));
        auto* movie = dynamic_cast<WinMovieManipulator_Z*>(movies.GetMovie(movies.GetMovieCount() - 1).Get());
        EXPECT_NE(movie, nullptr);
        return *movie;
    }

    /// One frame with the movie drawn on viewport 4, captured.
    std::vector<uint8_t> Shoot(WinMovieManipulator_Z& movie, const char* name)
    {
        renderer->BeginRender();
        renderer->SetCurrentViewport(Renderer_Z::kFullViewport);
        renderer->BuildRecordViewportPacket(0, 0, kMovieShotSize, kMovieShotSize);
        movie.Draw(renderer->GetViewport(Renderer_Z::kFullViewport));
        const std::string path = temp / name;
        // The capture has to be requested before EndRender, which writes the file that is read
        // next.
        renderer->RequestCapture(path.c_str());
        renderer->EndRender(0.02f);
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

} // namespace

TEST_F(GlMovie, GreyUntilTheFirstFrameThenTheFrameLetterboxedBetweenOpaqueBlackBands)
{
    if (!MakeDevice())
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    WinMovieManipulator_Z& movie = Play(0);
    ASSERT_EQ(movie.GetState(), 1);
    Bitmap_Z* bitmap = movie.GetBitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->format, BitmapFormat::BM_888);
    // Shown at full colour before anything is decoded: the texture holds opaque mid grey.
    movie.colour[0] = movie.colour[1] = movie.colour[2] = 1.0f;
    std::vector<uint8_t> shot = Shoot(movie, "grey.tga");
    ASSERT_EQ(shot.size(), 18u + kMovieShotSize * kMovieShotSize * 4);
    ExpectRgbNear(MovieShotRgb(shot, 32, 32), 0x808080u, 1, "waiting picture");
    // The texture exists once the movie was drawn, even though no frame has been decoded yet.
    EXPECT_NE(bitmap->deviceTexture, Bitmap_Z::kNoDeviceTexture);

    // An update of no time at all is enough to decode the first frame.
    movie.Update(0.0f);
    shot = Shoot(movie, "first.tga");
    // 64 wide at 16:9 is 36 high: rows 14 to 49 hold the picture, the bands the rest.
    for (int32_t y : {15, 32, 48})
        ExpectRgbNear(MovieShotRgb(shot, 32, y), 0xC81E1Eu, 12, "first frame");
    // Rows 12 and 51 lie two rows outside the picture. The bands are drawn, not decoded, so they
    // must match exactly.
    for (int32_t y : {0, 6, 12, 51, 63})
        EXPECT_EQ(MovieShotRgb(shot, 32, y), 0x000000u) << y;
    EXPECT_FLOAT_EQ(movie.movieRect[1], 14.0f);
    // The bottom edge is exclusive: 14 + 36 = 50, while the last picture row is 49.
    EXPECT_FLOAT_EQ(movie.movieRect[3], 50.0f);

    // One twelfth of a second is the length of one frame of this clip, so this step moves on to
    // the second.
    movie.Update(1.0f / 12.0f);
    shot = Shoot(movie, "second.tga");
    ExpectRgbNear(MovieShotRgb(shot, 32, 32), 0x1EC81Eu, 12, "second frame");
    // The last picture has its time on screen, then the movie stops, leaves the list and lets its
    // texture go.
    movie.Update(0.5f / 12.0f);
    // Half a frame has passed since the last picture appeared, so the movie still counts; the next
    // half completes its time.
    EXPECT_EQ(movies.GetMovieCount(), 1u);
    movie.Update(0.5f / 12.0f);
    EXPECT_EQ(movies.GetMovieCount(), 0u);
    // The movie and its bitmap are still read after leaving the list: stopping releases the
    // texture, not the objects.
    EXPECT_EQ(movie.GetState(), 0);
    EXPECT_EQ(bitmap->deviceTexture, Bitmap_Z::kNoDeviceTexture);
}

TEST_F(GlMovie, ATextureOnlyMovieFillsItsTextureAndDrawsNothing)
{
    if (!MakeDevice())
        GTEST_SKIP() << "no headless OpenGL 3.3 context";
    WinMovieManipulator_Z& movie = Play(Movie_Z::kFlagNotDrawn | Movie_Z::kFlagKeepAlpha);
    movie.Update(0.0f);
    const std::vector<uint8_t> shot = Shoot(movie, "hidden.tga");
    ASSERT_EQ(shot.size(), 18u + kMovieShotSize * kMovieShotSize * 4);
    EXPECT_EQ(MovieShotRgb(shot, 32, 32), kMovieShotClear);
    // Row 2 would lie in the upper band, so the clear colour there shows that the bands are left
    // out as well.
    EXPECT_EQ(MovieShotRgb(shot, 32, 2), kMovieShotClear);
    ASSERT_NE(movie.GetBitmap(), nullptr);
    // Keeping alpha selects the format with an alpha channel, where the drawn movie above used
    // BM_888.
    EXPECT_EQ(movie.GetBitmap()->format, BitmapFormat::BM_8888);
    EXPECT_NE(movie.GetBitmap()->deviceTexture, Bitmap_Z::kNoDeviceTexture);
    const std::vector<uint8_t>& pixels = movie.GetPixels();
    ASSERT_EQ(pixels.size(), 32u * 18u * 4u);
    // Pixels are stored blue first, so index 2 is red and index 1 green. The tolerance of 12
    // allows for lossy video coding; alpha is checked exactly.
    EXPECT_NEAR(pixels[2], 0xC8, 12);
    EXPECT_NEAR(pixels[1], 0x1E, 12);
    EXPECT_EQ(pixels[3], 0xFF);
}
