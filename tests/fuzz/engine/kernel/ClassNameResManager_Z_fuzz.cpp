// Feeds arbitrary bytes to the reader of resource-set members, then links and marks the set.

#include "engine/kernel/BaseObject_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassNameResManager_Z.h"
#include "tests/support/FuzzClassManager.h"

#include <cstddef>
#include <cstdint>

namespace {

class Sample : public BaseObject_Z {};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ClassManager_Z& classes = FuzzClassManager({{"Sample", &Construct<Sample>}});
    // The sample exists before the members are linked and is deleted only after marking, so both
    // steps run with a live object in the class manager.
    const Handle_Z sample = classes.NewNamedObject(NameKeyOf("Sample"), 1);
    ClassNameResManager_Z sets;
    int32_t set = -1;
    sets.FindOrAdd(set, 1, 2, true);
    ByteReader reader(data, size);
    // The read comes first in the condition, so even empty input reaches ReadMembers once; a
    // failed read or an exhausted reader ends the loop.
    while (sets.ReadMembers(set, reader) && reader.Remaining() > 0) {
    }
    sets.LinkMembers(set, classes);
    sets.MarkAll(classes);
    sets.Minimize();
    classes.Delete(sample, false);
    return 0;
}
