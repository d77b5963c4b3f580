#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

/// The figures of a captured picture that the picture check judges: the shares of saturated
/// pixels (every channel at 250 or above: burnt white) and of pure black ones, and the mean colour
/// (channels from 0 to 1) of its top and bottom thirds.
struct PictureFigures {
    struct Colour {
        double red = 0.0;
        double green = 0.0;
        double blue = 0.0;
        /// The luma of the colour (0.299, 0.587, 0.114).
        double Brightness() const { return 0.299 * red + 0.587 * green + 0.114 * blue; }
        /// The blue channel's share of the colour's sum.
        double Blueness() const { return red + green + blue > 0.0 ? blue / (red + green + blue) : 0.0; }
    };
    double saturated = 0.0;
    double black = 0.0;
    Colour top;
    Colour bottom;
};

/// An uncompressed 24- or 32-bit TGA picture's pixels, top row first, as red, green, blue bytes;
/// empty when the bytes are no such picture.
struct TgaPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    static TgaPicture Read(const std::string& bytes)
    {
        TgaPicture picture;
        if (bytes.size() < 18 || bytes[2] != 2)
            return picture;
        const auto byte = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
        const int width = byte(12) | byte(13) << 8;
        const int height = byte(14) | byte(15) << 8;
        const int size = byte(16) / 8;
        const bool topFirst = (byte(17) & 0x20) != 0;
        const size_t first = 18 + byte(0);
        if ((size != 3 && size != 4) || bytes.size() < first + static_cast<size_t>(width) * height * size)
            return picture;
        picture.width = width;
        picture.height = height;
        picture.rgb.resize(static_cast<size_t>(width) * height * 3);
        for (int y = 0; y < height; ++y) {
            const size_t row = first + static_cast<size_t>(topFirst ? y : height - 1 - y) * width * size;
            for (int x = 0; x < width; ++x) {
                const size_t from = row + static_cast<size_t>(x) * size;
                uint8_t* to = &picture.rgb[(static_cast<size_t>(y) * width + x) * 3];
                to[0] = byte(from + 2);
                to[1] = byte(from + 1);
                to[2] = byte(from);
            }
        }
        return picture;
    }

    bool Empty() const { return rgb.empty(); }
    const uint8_t* Pixel(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

inline PictureFigures MeasurePicture(const TgaPicture& picture)
{
    PictureFigures figures;
    const int third = picture.height / 3;
    if (picture.Empty() || third == 0)
        return figures;
    size_t saturated = 0;
    size_t black = 0;
    const auto mean = [&](int firstRow, PictureFigures::Colour& colour) {
        double sum[3] = {0.0, 0.0, 0.0};
        for (int y = firstRow; y < firstRow + third; ++y)
            for (int x = 0; x < picture.width; ++x)
                for (int c = 0; c < 3; ++c)
                    sum[c] += picture.Pixel(x, y)[c];
        const double count = 255.0 * third * picture.width;
        colour = {sum[0] / count, sum[1] / count, sum[2] / count};
    };
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = picture.Pixel(x, y);
            saturated += p[0] >= 250 && p[1] >= 250 && p[2] >= 250 ? 1 : 0;
            black += p[0] == 0 && p[1] == 0 && p[2] == 0 ? 1 : 0;
        }
    const double pixels = static_cast<double>(picture.width) * picture.height;
    figures.saturated = static_cast<double>(saturated) / pixels;
    figures.black = static_cast<double>(black) / pixels;
    mean(0, figures.top);
    mean(picture.height - third, figures.bottom);
    return figures;
}

/// The share of the pixels that differ between two pictures of one size by more than 30 in the
/// sum of their channels' differences (more than noise); 0 for pictures of different sizes.
inline double ChangedShare(const TgaPicture& a, const TgaPicture& b)
{
    if (a.Empty() || a.width != b.width || a.height != b.height)
        return 0.0;
    size_t changed = 0;
    for (size_t i = 0; i < a.rgb.size(); i += 3) {
        int difference = 0;
        for (size_t c = 0; c < 3; ++c)
            difference += std::abs(int(a.rgb[i + c]) - int(b.rgb[i + c]));
        changed += difference > 30 ? 1 : 0;
    }
    return static_cast<double>(changed) / (a.rgb.size() / 3);
}
