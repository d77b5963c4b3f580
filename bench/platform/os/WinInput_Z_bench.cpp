// One frame of the platform input manager: four SDL virtual pads attached (the two player devices read
// theirs), the keyboard and the mouse moving, and eight active contexts of 32 actions each.

#include "platform/os/WinInput_Z.h"

#include "engine/kernel/NameKey_Z.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kBenchPads = 4;
constexpr int kBenchContexts = 8;
constexpr int kBenchActions = 32;

void AddBenchContexts(WinInput_Z& input)
{
    for (int c = 0; c < kBenchContexts; ++c) {
        const int32_t number = input.templates.Add();
        InputContext& context = input.templates[number];
        // Bases lie 65536 apart, so template 2 gets 131072, which leaves far more room between two
        // templates than their 32 actions.
        context.idBase = number << 16;
        for (int a = 0; a < kBenchActions; ++a) {
            InputAction action;
            action.channel = a;
            // Odd actions repeat and even ones do not, 16 of each in a context.
            action.repeatEnabled = static_cast<uint8_t>(a & 1);
            context.actions.push_back(action);
        }
        // The contexts alternate between 0 and 1, so each of the two gets four of the eight.
        input.SetContextPad(c & 1, input.AddContext(number, c & 1));
    }
    // Channels 0 to 23 get a pad control; the actions on channels 24 to 31 are given none here.
    for (int channel = 0; channel < 24; ++channel)
        input.SetPadControls(channel, NameKeyOf(InputPlatForm_Z::kPadControlNames[channel]), 0);
}

void BM_WinInputUpdate(benchmark::State& state)
{
    WinInput_Z input;
    if (!input.Init()) {
        state.SkipWithError("no SDL input");
        return;
    }
    input.AddDevice();
    input.AddDevice();
    std::vector<SDL_Joystick*> pads;
    for (int i = 0; i < kBenchPads; ++i) {
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        // A failed attach leaves a null entry, which the loops below skip, so the run goes on with
        // fewer pads.
        pads.push_back(index >= 0 ? SDL_JoystickOpen(index) : nullptr);
    }
    AddBenchContexts(input);
    int frame = 0;
    for (auto _ : state) {
        SDL_Event key{};
        // Even frames press the key and odd frames release it, so its state changes on every
        // update.
        key.type = (frame & 1) != 0 ? SDL_KEYUP : SDL_KEYDOWN;
        key.key.keysym.scancode = SDL_SCANCODE_KP_3;
        SDL_PushEvent(&key);
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.xrel = 3;
        SDL_PushEvent(&motion);
        for (SDL_Joystick* pad : pads) {
            // The cast wraps, which keeps the stick sweeping its range: frame 337 gives 32689 and
            // frame 338 gives -32750.
            if (pad)
                SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(frame * 97));
        }
        input.UpdateInput(0.016f);
        benchmark::DoNotOptimize(input.devices[0].channels[0].value);
        ++frame;
    }
    for (SDL_Joystick* pad : pads) {
        if (pad)
            SDL_JoystickClose(pad);
    }
    // The remaining joysticks move down after each detach, so index 0 is always the next one. A
    // joystick that is not virtual refuses the detach and ends the loop.
    while (SDL_NumJoysticks() > 0 && SDL_JoystickDetachVirtual(0) == 0) {
    }
    input.Shutdown();
}
BENCHMARK(BM_WinInputUpdate);

} // namespace
