#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/play/MovieManipulator_Z.h"

#include <cstdint>
#include <vector>

class Bitmap_Z;
class D3D_Renderer_Z;

/// The PC movie: decodes Ogg Theora movies (OgvMovieDecoder), keeps each decoded picture in a pixel
/// buffer, copies it into the device texture of a Bitmap_Z bound to the movie's material (menus and
/// widgets show the movie through that material), and draws the picture and the two uncovered bands
/// in its viewport. Registered as the class "MovieManipulator_Z". Main thread.
class WinMovieManipulator_Z : public MovieManipulator_Z {
public:
    /// The pixel every texel holds until the first picture is decoded: opaque mid grey.
    static constexpr uint32_t kWaitingPixel = 0xFF808080u;

    ~WinMovieManipulator_Z() override;

    /// Lays the picture out and draws it, unless the movie is closed or only feeds its texture.
    void Layout(Viewport_Z& viewport) override;
    bool Open(const char* name, uint32_t flags) override;
    void Stop(bool keep) override;
    void CopyFrame() override;

    Bitmap_Z* GetBitmap() const;
    const std::vector<uint8_t>& GetPixels() const { return pixels; }

    /// width × height 32-bit pixels, bytes blue, green, red, alpha.
    std::vector<uint8_t> pixels;
    Handle_Z bitmap;

protected:
    std::unique_ptr<MovieDecoder> OpenDecoder(std::vector<uint8_t> bytes, uint32_t openFlags,
                                              std::string& error) override;

private:
    /// Makes the bitmap's device texture when it has none, holding the pixels as they are.
    void EnsureTexture(D3D_Renderer_Z& renderer);
    void CreateBitmap();
};
