/*
 * Keeps one weather event per volume node, which a start adds or sets up again and a stop or the
 * frame update takes away. An event is released before it is reused or removed, so that its hold
 * on the shared tank ends first. The tank is looked up anew for every call, as it can turn null in
 * between.
 */
#include "game/weather/WeatherManager_G.h"

#include "game/weather/SpecialEffectsManagerSlot.h"
#include "game/weather/SpecialEffectsSandTank_G.h"

SpecialEffectsSandTank_G* WeatherManager_G::SandTank() const
{
    // The effects manager owns the tanks: the engine's close may delete it before this manager,
    // whose events then have no storm to give back.
    if (GetSpecialEffectsManager() == nullptr)
        return nullptr;
    return static_cast<SpecialEffectsSandTank_G*>(effectTanks[kSandTank]);
}

void WeatherManager_G::StartWeatherEvent(Handle_Z volumeNode, const PathReference& path)
{
    for (WeatherEvent& event : events) {
        if (event.volume == volumeNode) {
            event.Release(SandTank());
            event.Setup(path, volumeNode, SandTank());
            return;
        }
    }
    const uint32_t index = events.Add(WeatherEvent());
    events[index].Setup(path, volumeNode, SandTank());
}

void WeatherManager_G::StopWeatherEvent(Handle_Z volumeNode)
{
    for (uint32_t i = 0; i < events.GetCount(); ++i) {
        if (events[i].volume != volumeNode)
            continue;
        events[i].Release(SandTank());
        events.RemoveAt(i);
        if (events.GetCount() == 0)
            events.Free();
        return;
    }
}

void WeatherManager_G::UpdateWeatherEvents(float dt)
{
    // Going down from the end, whatever element RemoveAt moves into the gap has already been
    // checked. Finished events go first, so none of them is updated again.
    for (uint32_t i = events.GetCount(); i-- > 0;) {
        if (events[i].finished == 0)
            continue;
        events[i].Release(SandTank());
        events.RemoveAt(i);
    }
    for (WeatherEvent& event : events)
        event.Update(dt, SandTank());
}
