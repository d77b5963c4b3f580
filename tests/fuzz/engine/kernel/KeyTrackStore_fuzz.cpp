// Feeds arbitrary bytes to the stored key-track family: key tracks of the engine's key kinds and of
// the particle keys, record lists and pair lists, each read in turn from the same cursor as a
// resource's loader reads its tracks, and the pairs linked without a class manager.

#include "engine/geometry/ParticleKeyTrack.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/KeyTrackStore.h"

#include <cstddef>
#include <cstdint>

namespace {

struct FuzzedKeyPair {
    uint32_t value;
    uint32_t key;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gData.debugFlags[0] |= kDebugFlagDisableConsole;
    ByteReader cursor(data, size);
    KeyTrack<FixedScalarKey> scalars;
    KeyTrack<FloatVectorKey> vectors;
    KeyTrack<KeyFloat> floats;
    KeyTrack<ParticleKey<3>> particles;
    DynArray_Z<PackedRotationKey, 8> rotations;
    DynArray_Z<FuzzedKeyPair, 8> pairs;
    // A second read into filled lists resizes them or keeps their storage.
    for (int pass = 0; pass < 2; ++pass) {
        ReadKeyTrack(cursor, scalars);
        ReadKeyTrack(cursor, vectors);
        ReadKeyTrack(cursor, floats);
        ReadKeyTrack(cursor, particles);
        ReadKeyList(cursor, rotations);
        ReadKeyPairList(cursor, pairs);
    }
    LinkKeyPairHandles(pairs);
    return 0;
}
