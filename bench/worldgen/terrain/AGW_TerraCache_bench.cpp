// Surface mirror queue throughput: a producer thread queues the creation and then the removal of
// kSurfaces segments while the main thread applies them to a second context, as the generation
// thread and the world's update do. Items are requests applied.

#include "tests/support/TestTerraForm.h"

#include "engine/kernel/Thread_Z.h"
#include "platform/os/PosixThread.h"
#include "worldgen/terrain/AGW_TerraCache.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Runs a producer thread against the main thread over one request queue, which belongs to the
// thread's context. Each iteration resets the producer, starts the thread, drains the queue while
// the thread runs and drains it once more after the thread has ended. The producer's fields have
// no lock, so the main thread touches them only while the thread is not running.
constexpr int kSurfaces = 8192;
constexpr int kPerCall = 256;

struct MirrorProducer {
    GenWorldContext* context = nullptr;
    TestTerraForm* form = nullptr;
    std::vector<uint16_t> ids;
    int next = 0;

    static uint32_t Produce(void* self)
    {
        auto& producer = *static_cast<MirrorProducer*>(self);
        for (int k = 0; k < kPerCall && producer.next < 2 * kSurfaces; ++k, ++producer.next) {
            // Steps 0 to 8191 create and steps 8192 to 16383 release in the order of creation, so
            // step 8192 releases ids[0]. The second half indexes ids, so ids and next must be
            // reset together.
            if (producer.next < kSurfaces) {
                const uint16_t id = producer.form->NewSurface();
                TestSegment& segment = producer.form->Surface(id);
                const float x = float(producer.next % 64) * 20.0f;
                segment.Set({x, 0.0f, float(producer.next / 64)}, {x + 10.0f, 0.0f, float(producer.next / 64)}, 1.0f);
                segment.mirrorHandle = QueueCreateIfMirrored(*producer.context, segment, 0, producer.form->prototype);
                producer.ids.push_back(id);
            } else {
                producer.form->ReleaseSurface(producer.ids[producer.next - kSurfaces]);
            }
        }
        // At 256 steps a call, the 16,384 steps take 64 calls, and the 64th returns 0.
        return producer.next < 2 * kSurfaces ? 1u : 0u;
    }
};

void BM_MirrorQueueProducerAndConsumer(benchmark::State& state)
{
    const PlatformThreadStarter previous = SetPlatformThreadStarter(&PosixThread::StartForEngine);
    auto threadContext = std::make_unique<GenWorldContext>();
    auto mainContext = std::make_unique<GenWorldContext>();
    TestTerraForm threadForm;
    TestTerraForm mainForm;
    threadContext->SetMirrorRequests(true);
    threadContext->FormList().Add(&threadForm);
    mainContext->FormList().Add(&mainForm);
    threadForm.Init(*threadContext);
    mainForm.Init(*mainContext);
    MirrorProducer producer{threadContext.get(), &threadForm, {}, 0};
    Thread_Z thread;
    Thread_Z::SetupRecord record;
    record.callback = &MirrorProducer::Produce;
    record.argument = &producer;
    thread.Setup(record);
    for (auto _ : state) {
        producer.ids.clear();
        producer.next = 0;
        thread.Start();
        while (thread.Wait(0) == Thread_Z::kWaitTimedOut)
            ApplyMirrorRequests(*mainContext, threadContext->MirrorQueue());
        // Requests queued between the last drain and the thread's end are still waiting here;
        // without this pass they would spill into the next iteration.
        ApplyMirrorRequests(*mainContext, threadContext->MirrorQueue());
        threadForm.released.clear();
    }
    state.SetItemsProcessed(state.iterations() * 2 * kSurfaces);
    SetPlatformThreadStarter(previous);
}

} // namespace

// The producer's work is not in the main thread's CPU time, so the rate is taken from wall time.
BENCHMARK(BM_MirrorQueueProducerAndConsumer)->UseRealTime();
