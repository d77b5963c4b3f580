#pragma once

#include "engine/scene/ResourceObject_Z.h"

#include <cstdint>
#include <memory>

/// A texture resource: its size and pixel format, its pixel data and the state the renderer keeps
/// for it. This form holds what the default textures, the materials and the advertising cells
/// read; the stored payload and the device upload come with the bitmap resources themselves.
/// Owned by the class manager; main thread. Sizes in pixels.
class Bitmap_Z : public ResourceObject_Z {
public:
    static constexpr uint16_t kNoDeviceTexture = 0xFFFF;
    static constexpr uint8_t kTransparencyUnset = 255;
    static constexpr uint8_t kTransparencyBlended = 2;
    static constexpr uint8_t kTransparencyCutOut = 1;
    /// The pixel format of the default textures: two bytes per pixel, four bits per channel.
    static constexpr uint8_t kFormat4444 = 7;
    /// Flag of a texture made in memory rather than read.
    static constexpr uint32_t kFlagBuilt = 0x8;

    /// Bytes per pixel of a format; 0 for a format this form does not know.
    static uint32_t BytesPerPixel(uint8_t format);

    /// Sets size, format (both format fields) and level count; frees the pixel data.
    void SetFormat(int32_t newWidth, int32_t newHeight, uint8_t newFormat, uint8_t newLevels);
    /// Bytes of the pixel data of every level for the size and format.
    uint32_t GetDataSize() const;
    /// Allocates the pixel data at GetDataSize bytes (zeroed).
    void AllocateData();
    /// Fills every pixel with the colour (components 0 to 1) packed in the bitmap's format.
    void Fill(float red, float green, float blue, float alpha);

    const uint8_t* GetData() const { return data.get(); }
    uint8_t* GetData() { return data.get(); }
    uint32_t GetDataBytes() const { return dataBytes; }

    int32_t width = 0;
    int32_t height = 0;
    uint8_t format = 0;
    uint8_t deviceFormat = 0;           ///< the second pixel-format field
    uint8_t levels = 1;
    uint8_t cubeMap = 0;
    uint8_t extraMipLevel = 0;
    uint8_t transparencyKind = kTransparencyUnset;
    uint8_t ready = 0;
    uint16_t deviceTexture = kNoDeviceTexture;
    uint32_t flags = 0;
    const uint8_t* fileData = nullptr;  ///< the stored pixels a big file keeps; none for built textures

private:
    std::unique_ptr<uint8_t[]> data;
    uint32_t dataBytes = 0;
};
