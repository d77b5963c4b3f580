#include "platform/host/movie/OgvMovie.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The whole input is a movie file: opened, then played to its end or its first read error, each
// picture converted, and one jump back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    host::OgvMovie movie;
    if (!movie.Open(data, size))
        return 0;
    std::vector<uint8_t> pixels(size_t{movie.Width()} * movie.Height() * 4);
    for (uint32_t step = 0; step < 64 && movie.FrameNum() < movie.FrameCount() && !movie.ReadError(); ++step) {
        movie.AdvanceClock(1.0);
        movie.DoFrame();
        if (!movie.ShouldSkip())
            movie.CopyToBuffer(pixels.data(), movie.Width() * 4, movie.Height());
        movie.NextFrame();
    }
    movie.Goto(movie.FrameCount() / 2);
    movie.DoFrame();
    return 0;
}
