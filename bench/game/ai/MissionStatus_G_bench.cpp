// One racing frame of the race status: the clock, the ranking of 33 racers and the condition check
// over ten entries, none of which ends the race.
#include "game/ai/MissionStatus_G.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

void BM_RaceStatusRacingFrame(benchmark::State& state)
{
    MissionInfo mission;
    mission.raceScenario = 1;
    mission.endPosition = {1000.0f, 0.0f, 0.0f};
    MissionStatus_G status;
    status.currentMission = &mission;
    status.scenario = 1;
    status.endPoint = mission.endPosition;
    status.SetupEndConditions();
    for (uint32_t mask = 0x10000; status.winConditions.size() + status.loseConditions.size() < 10; mask <<= 1)
        status.AddLoseCondition(mask);
    std::vector<std::unique_ptr<RacerProgress>> drivers;
    status.racers.racers.Add(&status.ownRacer);
    for (uint32_t i = 0; i < 32; ++i) {
        drivers.push_back(std::make_unique<RacerProgress>());
        RacerProgress& racer = *drivers.back();
        racer.Init(i + 1);
        racer.kind = RacerProgress::kAIDriver;
        racer.position = {static_cast<float>(i) * 10.0f, 0.0f, 5.0f};
        racer.remaining = 1000.0f - static_cast<float>(i) * 10.0f;
        status.racers.racers.Add(&racer);
    }
    status.state = MissionStatus_G::kRacing;
    for (auto _ : state) {
        status.Update(1.0f / 30.0f);
        status.state = MissionStatus_G::kRacing;
        benchmark::DoNotOptimize(status.conditions);
    }
}
BENCHMARK(BM_RaceStatusRacingFrame);

} // namespace
