/*
 * Times the two halves of replication on one shared set of objects. The selecting half changes,
 * selects and clears each object inside the timed loop; the unpacking half packs its records once
 * beforehand and then replays them into a second set of objects.
 */
#include "net/CompField_Z.h"
#include "net/ComObj_Z.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

// Packing and unpacking the records of 1,000 objects of ten fields (a car-like mix: a moved
// state, a rotation, vectors, integers and a name), as one server update does for one client.
namespace {

class TenFields : public ComObj_Z {
public:
    // Fields are registered by member address, and the same address later marks a field as
    // changed. The objects are therefore held through unique_ptr, which keeps them in place while
    // the vector grows.
    TenFields()
    {
        AddField(&mov, kCompMov3100k, 0.1f);
        AddField(quat, kCompQuat_32, 0.1f);
        AddField(position, kCompVec3100k_72, 0.1f);
        AddField(velocity, kCompVec3300_48, 0.1f);
        AddField(&speed, kCompU_16, 0.5f);
        AddField(&gear, kCompU_8, 0.5f);
        AddField(&score, kCompU_32, 1.0f);
        AddField(&stamp, kCompU_64, 2.0f);
        AddField(name, kCompString_16, 2.0f);
        AddField(offset, kCompVec2100k_48, 1.0f);
    }
    void Change(uint32_t n)
    {
        mov.position[0] = static_cast<float>(n);
        position[1] = static_cast<float>(n) * 0.5f;
        // Wraps at 16 bits: 65536 is stored as 0.
        speed = static_cast<uint16_t>(n);
        for (void* member : {static_cast<void*>(&mov), static_cast<void*>(position), static_cast<void*>(&speed)})
            MarkFieldChanged(member);
    }
    ComMovedState mov;
    float quat[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float position[3] = {};
    float velocity[3] = {};
    uint16_t speed = 0;
    uint8_t gear = 0;
    uint32_t score = 0;
    uint64_t stamp = 0;
    char name[17] = "rider";
    float offset[2] = {};
};

std::vector<std::unique_ptr<TenFields>> MakeObjects(uint8_t flags)
{
    std::vector<std::unique_ptr<TenFields>> objects;
    for (uint32_t i = 0; i < 1000; ++i) {
        objects.push_back(std::make_unique<TenFields>());
        objects.back()->id = i + 1;
        objects.back()->flags = flags;
        // Together with the three fields Change marks, each object starts with five of its ten
        // marked.
        for (void* m : {static_cast<void*>(&objects.back()->gear), static_cast<void*>(objects.back()->name)})
            objects.back()->MarkFieldChanged(m);
        objects.back()->Change(i);
    }
    return objects;
}

void BM_SelectChanges(benchmark::State& state)
{
    auto objects = MakeObjects(ComObj_Z::kWrittenHere);
    uint32_t counter = 0;
    for (auto _ : state) {
        const uint32_t before = counter;
        counter += 22;  // one 60 Hz frame of ticks
        for (auto& object : objects) {
            object->Change(counter);
            // The XOR leaves the counter bits that flipped in this frame: 0 to 22 gives 22, and 22
            // to 44 gives 58.
            object->SelectChanges(ComObj_Z::kModeFields, counter ^ before, 128);
            // Without this the gear and name marks from MakeObjects would stay set after the first
            // frame.
            object->ClearChangedFlags();
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 1000);
}
BENCHMARK(BM_SelectChanges);

void BM_UnpackChanges(benchmark::State& state)
{
    auto writers = MakeObjects(ComObj_Z::kWrittenHere);
    auto readers = MakeObjects(0);
    std::vector<std::vector<uint8_t>> records;
    for (auto& writer : writers) {
        // A mask with all bits set stands in for the flipped counter bits of the other benchmark.
        writer->SelectChanges(ComObj_Z::kModeFields, 0xFFFFFFFFu, 0);
        const uint8_t* data;
        uint32_t size;
        writer->GetPackedData(data, size);
        // The size includes the header, which is skipped because UnpackChanges is given only what
        // follows it.
        records.emplace_back(data + ComObj_Z::kHeaderSize, data + size);
    }
    for (auto _ : state) {
        // Reader and writer at the same index have the same id, since both sets number from 1.
        for (size_t i = 0; i < readers.size(); ++i)
            readers[i]->UnpackChanges(records[i].data(), static_cast<uint32_t>(records[i].size()));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 1000);
}
BENCHMARK(BM_UnpackChanges);

} // namespace
