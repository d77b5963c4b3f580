// Arbitrary text as a terrain text: a refused text leaves the output as it was and says which
// line; an accepted one names only files inside its folder and writes back to a text that reads
// again to the same seed and images.

#include "tools/worldtool/TerrainText.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string source(reinterpret_cast<const char*>(data), size);
    TerrainText text;
    text.seed = 12345;
    std::string error;
    if (!TerrainText::Parse(source, text, error)) {
        if (text.seed != 12345 || error.empty())
            std::abort();
        return 0;
    }
    for (const std::string& name : text.images) {
        if (!name.empty() && (name[0] == '/' || name == ".." || name.rfind("../", 0) == 0 ||
                              name.find("/../") != std::string::npos || name.size() > TerrainText::kMaxFileName))
            std::abort();
    }
    TerrainText again;
    if (!TerrainText::Parse(text.Write(), again, error) || again.seed != text.seed || again.images != text.images)
        std::abort();
    return 0;
}
