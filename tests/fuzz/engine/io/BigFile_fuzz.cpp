#include "engine/kernel/BaseObject_Z.h"
#include "engine/io/BigFileHeaders_Z.h"
#include "engine/io/BigFileLoader_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "engine/io/StreamManager_Z.h"
#include "tests/support/FakeFileSystem.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

// Arbitrary bytes as a big file read by the loader through the stream manager. The fuzzer's bytes
// are spread so that a short input reaches the objects: the header's version text is always the
// engine's; the first byte n says how many of the following bytes go to the header from its flags
// on (the rest of the sector is zero); the remaining bytes are the blocks from sector 1, padded
// with zeros to a whole sector. Every load must end, release the console and leave only objects
// whose handles resolve; a refused file leaves none.
namespace {

class Probe : public BaseObject_Z {
public:
    bool Load(ByteReader& cursor) override
    {
        sum = 0;
        while (cursor.Remaining() > 0)
            sum += cursor.ReadU8();
        return !cursor.Failed();
    }
    uint32_t sum = 0;
};

struct World {
    Console_Z console;
    ClassManager_Z classes;
    FakeFileSystem fs;
    StreamManager_Z streams{fs, [] { return 0.0; }};

    World()
    {
        console.Init();
        classes.Init();
        classes.RegisterClass("BaseObject_Z", "Probe", &Construct<Probe>);
        // Class key 0 makes probes too, so that zero bytes already make objects.
        classes.RegisterClass("BaseObject_Z", nullptr, &Construct<Probe>);
        gData.console = &console;
        gData.classManager = &classes;
        gData.streamManager = &streams;
        gData.debugFlags[0] |= kDebugFlagDisableConsole;
        std::strcpy(gData.paths[kPathDbRoot], "/DATA");
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static World world;
    if (size == 0)
        return 0;
    const size_t headerBytes = std::min<size_t>(data[0], size - 1);
    std::vector<uint8_t> file(BigFileHeader::kFlagsOffset, 0);
    const char* version = world.classes.GetLongVersion();
    std::memcpy(file.data(), version, std::strlen(version));
    file.insert(file.end(), data + 1, data + 1 + headerBytes);
    file.resize(BigFileHeader::kBytes);
    file.insert(file.end(), data + 1 + headerBytes, data + size);
    file.resize((file.size() + BigFileHeader::kSectorBytes - 1) / BigFileHeader::kSectorBytes * BigFileHeader::kSectorBytes);
    world.fs.AddFile("/data/fuzz.dpc", file);

    const uint32_t liveBefore = world.classes.GetUsedCount();
    BigFileLoader_Z loader;
    world.console.SetFlags(Console_Z::kFlagEngineHold);
    loader.Start("DB:\\FUZZ.DPC");
    int frames = 0;
    for (bool more = true; more; ++frames) {
        if (frames == 100000)
            std::abort();
        more = loader.Update(1.0f);
        world.streams.ThreadPass();
        world.streams.Update();
    }
    if (world.console.Flags() & Console_Z::kFlagEngineHold)
        std::abort();

    DynArray_Z<Handle_Z, 32>& loaded = world.classes.LoadedObjects();
    if (world.classes.GetUsedCount() != liveBefore + loaded.GetCount())
        std::abort();
    for (const Handle_Z handle : loaded) {
        if (!world.classes.Resolve(handle))
            std::abort();
        world.classes.Delete(handle, false);
    }
    loaded.Free();
    return 0;
}
