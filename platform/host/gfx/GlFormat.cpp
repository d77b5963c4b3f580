/*
 * Maps the layer's pixel formats to the GL constants needed to store and upload them, as plain
 * lookups that make no GL calls. Colour and block formats go through GlFormat::Of, which fills a
 * whole GlFormat by way of Make or Block; depth formats go through DepthFormat, which gives a bare
 * internal format. The two switches share no format, so a depth format passed to Of returns false
 * and a colour format passed to DepthFormat returns 0.
 */
#include "platform/host/gfx/GlFormat.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <GL/glext.h>

namespace host {

namespace {

constexpr std::array<int32_t, 4> kRgba{GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
constexpr std::array<int32_t, 4> kRgbOne{GL_RED, GL_GREEN, GL_BLUE, GL_ONE};

GlFormat Make(uint32_t internal, uint32_t format, uint32_t type, std::array<int32_t, 4> swizzle = kRgba)
{
    GlFormat f;
    f.internalFormat = internal;
    f.clientFormat = format;
    f.clientType = type;
    f.swizzle = swizzle;
    return f;
}

// Without S3TC the texture becomes plain RGBA8 and the internal argument is dropped. The caller
// has to look at decodeOnCpu and expand the blocks before upload.
GlFormat Block(uint32_t internal, bool hasS3tc)
{
    if (!hasS3tc) {
        GlFormat f = Make(GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE);
        f.decodeOnCpu = true;
        return f;
    }
    GlFormat f = Make(internal, 0, 0);
    f.compressed = true;
    return f;
}

} // namespace

// Leaves out untouched when it returns false.
bool GlFormat::Of(GfxFormat format, bool hasS3tc, GlFormat& out)
{
    switch (format) {
    // Read as a 32-bit word, 0x80FF0000 gives alpha 0x80 and red 0xFF: BGRA with the REV type
    // takes blue from the lowest byte.
    case GfxFormat::A8R8G8B8:
        out = Make(GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV);
        return true;
    case GfxFormat::X8R8G8B8:
        out = Make(GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, kRgbOne);
        return true;
    case GfxFormat::R5G6B5:
        out = Make(GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5);
        return true;
    case GfxFormat::X1R5G5B5:
        out = Make(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, kRgbOne);
        return true;
    case GfxFormat::A1R5G5B5:
        out = Make(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV);
        return true;
    case GfxFormat::A4R4G4B4:
        out = Make(GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV);
        return true;
    // Red is copied to the three colour channels, so a texel of 51 samples as (0.2, 0.2, 0.2, 1).
    case GfxFormat::L8:
        out = Make(GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_ONE});
        return true;
    case GfxFormat::R32F:
        out = Make(GL_R32F, GL_RED, GL_FLOAT, {GL_RED, GL_ONE, GL_ONE, GL_ONE});
        return true;
    case GfxFormat::G16R16F:
        out = Make(GL_RG16F, GL_RG, GL_HALF_FLOAT, {GL_RED, GL_GREEN, GL_ONE, GL_ONE});
        return true;
    case GfxFormat::A16B16G16R16F:
        out = Make(GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT);
        return true;
    case GfxFormat::A32B32G32R32F:
        out = Make(GL_RGBA32F, GL_RGBA, GL_FLOAT);
        return true;
    case GfxFormat::Dxt1:
        out = Block(GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, hasS3tc);
        return true;
    case GfxFormat::Dxt3:
        out = Block(GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, hasS3tc);
        return true;
    case GfxFormat::Dxt5:
        out = Block(GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, hasS3tc);
        return true;
    default:
        return false;
    }
}

uint32_t GlFormat::DepthFormat(GfxFormat format)
{
    switch (format) {
    case GfxFormat::D16:
        return GL_DEPTH_COMPONENT16;
    case GfxFormat::D24X8:
    case GfxFormat::D24S8:
        return GL_DEPTH24_STENCIL8;
    default:
        return 0;
    }
}

} // namespace host
