/*
 * Turns JPEG bytes into pixels and into a mipmapped texture. JpegDecodeRgb runs libjpeg and hands
 * back a malloc'd RGB block, which GfxDecodeJpeg reorders to BGRA and frees.
 * GfxCreateTextureFromFileInMemory uploads that picture as level 0, then alternates between
 * halving and copying for the levels below. libjpeg failures leave by longjmp, so the code that
 * calls the library is kept apart from the code that uses vectors and strings.
 */
#include "platform/host/gfx/GfxJpegFile.h"

#include "platform/host/gfx/GfxFormatInfo.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace host {

namespace {

// Bounds the decode block as well: 16384 * 16384 * 3 is about 805 million bytes, which still fits
// 32 bits.
constexpr uint32_t kJpegMaxEdge = 16384;

// libjpeg reports fatal errors through error_exit, which must not return: it jumps back to the
// decoder with the message kept.
struct JpegErrorJump {
    // Must stay the first member: JpegErrorExit casts the library's jpeg_error_mgr pointer back to
    // the whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf back;
    char message[JMSG_LENGTH_MAX];
};

void JpegErrorExit(j_common_ptr info)
{
    auto* error = reinterpret_cast<JpegErrorJump*>(info->err);
    (*info->err->format_message)(info, error->message);
    // Lands in the setjmp branch of JpegDecodeRgb with value 1. The jump runs no destructors, so
    // nothing between the two points may own a C++ object.
    std::longjmp(error->back, 1);
}

// Replaces the library's default, which prints its messages to stderr.
void JpegNoOutput(j_common_ptr)
{
}

// Decodes into a malloc'd block of 3-byte RGB rows; only plain C state lives across the jump.
bool JpegDecodeRgb(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height, uint8_t*& rgb, char* why,
                   size_t whyBytes)
{
    jpeg_decompress_struct info;
    JpegErrorJump error;
    info.err = jpeg_std_error(&error.manager);
    // The overrides come after jpeg_std_error, which fills in the whole handler table and would
    // overwrite them.
    error.manager.error_exit = &JpegErrorExit;
    error.manager.output_message = &JpegNoOutput;
    error.message[0] = '\0';
    // Changed after setjmp and read after the jump; without volatile its value there would be
    // indeterminate.
    uint8_t* volatile rows = nullptr;
    // The first pass returns 0 and falls through; a library error comes back here with 1. rows is
    // still null if the error came before the allocation, and free accepts that. The handlers and
    // this jump point must be set before any other library call.
    if (setjmp(error.back)) {
        std::free(rows);
        jpeg_destroy_decompress(&info);
        std::snprintf(why, whyBytes, "%s", error.message);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // Takes effect only between reading the header and starting the decompression; grey pictures
    // are expanded to three components too.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_width == 0 || info.output_height == 0 || info.output_width > kJpegMaxEdge ||
        info.output_height > kJpegMaxEdge || info.output_components != 3) {
        std::snprintf(why, whyBytes, "a picture of %ux%u is not taken", info.output_width, info.output_height);
        jpeg_destroy_decompress(&info);
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(info.output_width) * 3;
    rows = static_cast<uint8_t*>(std::malloc(rowBytes * info.output_height));
    if (rows == nullptr) {
        std::snprintf(why, whyBytes, "no memory for the picture");
        jpeg_destroy_decompress(&info);
        return false;
    }
    // jpeg_read_scanlines advances output_scanline itself, which both ends the loop and picks the
    // row to fill.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rows + rowBytes * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    // The results are set only after jpeg_finish_decompress, so an error jump leaves them
    // untouched. From here the caller owns the block and must release it with free.
    width = info.output_width;
    height = info.output_height;
    rgb = rows;
    jpeg_destroy_decompress(&info);
    return true;
}

// One level down: each texel the rounded average of the up to four texels it covers.
void JpegHalveLevel(const uint8_t* above, uint32_t aboveWidth, uint32_t aboveHeight, uint8_t* out,
                    uint32_t width, uint32_t height)
{
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            for (uint32_t c = 0; c < 4; ++c) {
                // The clamps matter once an edge is down to 1: with aboveWidth 1, x0 and x1 are
                // both 0, so the same texel counts twice and the divisor stays 4.
                const uint32_t x0 = std::min(2 * x, aboveWidth - 1);
                const uint32_t x1 = std::min(2 * x + 1, aboveWidth - 1);
                const uint32_t y0 = std::min(2 * y, aboveHeight - 1);
                const uint32_t y1 = std::min(2 * y + 1, aboveHeight - 1);
                const uint32_t sum = above[(y0 * aboveWidth + x0) * 4 + c] + above[(y0 * aboveWidth + x1) * 4 + c] +
                                     above[(y1 * aboveWidth + x0) * 4 + c] + above[(y1 * aboveWidth + x1) * 4 + c];
                // Adding 2 rounds to nearest: 1, 2, 2, 2 sum to 7, and 9 / 4 gives 2, where 7 / 4
                // would give 1.
                out[(y * width + x) * 4 + c] = static_cast<uint8_t>((sum + 2) / 4);
            }
}

void JpegCopyLevel(GfxTexture& texture, uint32_t level, const std::vector<uint8_t>& texels, uint32_t width,
                   uint32_t height)
{
    GfxLockedRect locked;
    if (texture.LockRect(level, locked, 0) != GfxResult::Ok)
        return;
    // Copied row by row because the locked pitch belongs to the texture and need not equal width *
    // 4.
    for (uint32_t y = 0; y < height; ++y)
        std::memcpy(static_cast<uint8_t*>(locked.bits) + static_cast<size_t>(locked.pitch) * y,
                    texels.data() + static_cast<size_t>(width) * 4 * y, static_cast<size_t>(width) * 4);
    texture.UnlockRect(level);
}

} // namespace

bool GfxDecodeJpeg(const uint8_t* data, size_t size, GfxJpegPicture& out, std::string& why)
{
    if (data == nullptr || size == 0) {
        why = "no bytes";
        return false;
    }
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t* rgb = nullptr;
    char message[JMSG_LENGTH_MAX + 64] = {};
    if (!JpegDecodeRgb(data, size, width, height, rgb, message, sizeof message)) {
        why = message;
        return false;
    }
    GfxJpegPicture picture;
    picture.width = width;
    picture.height = height;
    picture.bgra.resize(static_cast<size_t>(width) * height * 4);
    // Swaps red and blue and widens 3 bytes to 4: RGB 10, 20, 30 becomes 30, 20, 10, 255.
    for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) {
        picture.bgra[i * 4 + 0] = rgb[i * 3 + 2];
        picture.bgra[i * 4 + 1] = rgb[i * 3 + 1];
        picture.bgra[i * 4 + 2] = rgb[i * 3 + 0];
        picture.bgra[i * 4 + 3] = 255;
    }
    std::free(rgb);
    out = std::move(picture);
    return true;
}

GfxResult GfxCreateTextureFromFileInMemory(GfxDevice& device, const uint8_t* data, size_t size,
                                           std::unique_ptr<GfxTexture>& out)
{
    GfxJpegPicture picture;
    std::string why;
    if (!GfxDecodeJpeg(data, size, picture, why))
        return GfxResult::Fail;
    std::unique_ptr<GfxTexture> texture;
    // Level count 0 asks for the full chain; the loop below relies on Levels() for the actual
    // number.
    const GfxResult r =
        device.CreateTexture(picture.width, picture.height, 0, 0, GfxFormat::X8R8G8B8, GfxPool::Managed, texture);
    if (r != GfxResult::Ok)
        return r;
    // Only the pixels are moved out; picture.width and picture.height stay valid and the level
    // sizes are derived from them.
    std::vector<uint8_t> level = std::move(picture.bgra);
    uint32_t width = picture.width;
    uint32_t height = picture.height;
    for (uint32_t i = 0; i < texture->Levels(); ++i) {
        JpegCopyLevel(*texture, i, level, width, height);
        // Sizes stop at 1, so a 4x1 picture goes 4x1, 2x1, 1x1. The last pass prepares one level
        // more than is copied, and it is dropped.
        const uint32_t nextWidth = GfxLevelSize(picture.width, i + 1);
        const uint32_t nextHeight = GfxLevelSize(picture.height, i + 1);
        std::vector<uint8_t> next(static_cast<size_t>(nextWidth) * nextHeight * 4);
        JpegHalveLevel(level.data(), width, height, next.data(), nextWidth, nextHeight);
        level = std::move(next);
        width = nextWidth;
        height = nextHeight;
    }
    out = std::move(texture);
    return GfxResult::Ok;
}

} // namespace host
