#pragma once

#include "bench/engine/io/ThreadSeconds.h"

#include <benchmark/benchmark.h>

/// Both sides' processor times of a comparison whose iterations run ours and then the peer once.
struct BesideSeconds {
    double ours = 0.0;
    double peer = 0.0;
};

/// Runs ours and the peer once per iteration, so that both see the same machine, and reports
/// "ratio" = our speed / the peer's. The times are this thread's processor time.
template <class Ours, class Peer>
BesideSeconds RunBesidePeer(benchmark::State& state, Ours&& ours, Peer&& peer)
{
    BesideSeconds seconds;
    for (auto _ : state) {
        double start = ThreadSeconds();
        ours();
        double end = ThreadSeconds();
        seconds.ours += end - start;
        start = end;
        peer();
        seconds.peer += ThreadSeconds() - start;
    }
    state.counters["ratio"] = seconds.ours > 0.0 ? seconds.peer / seconds.ours : 0.0;
    return seconds;
}
