// The mixer's cost per voice for 1 to 80 voices, at the output rate and resampled, beside SDL2's own
// SDL_MixAudioFormat and SDL_AudioStream doing the same mixing and rate conversion. Items are voice
// frames, so the rate reported is frames mixed per second for one voice.

#include "platform/host/audio/AudioMixer.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Frames per mixed block. A stereo block is 2,048 samples or 4,096 bytes.
constexpr int kBlockFrames = 1024;
constexpr uint32_t kResampledRate = 32000;

// A 440 Hz sine with a peak of 8000, about a quarter of the 16-bit range, written interleaved with
// the same value in every channel of a frame.
std::vector<int16_t> BenchTone(uint32_t rate, int frames, int channels)
{
    std::vector<int16_t> samples;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples.push_back(static_cast<int16_t>(std::lround(8000.0 * std::sin(2.0 * std::numbers::pi * 440.0 * i / rate))));
    return samples;
}

// The second benchmark argument selects the case: 0 gives the mixer's own rate, so nothing needs
// resampling, and anything else gives 32,000 Hz.
uint32_t SourceRate(const benchmark::State& state)
{
    return state.range(1) != 0 ? kResampledRate : host::AudioMixer::kOutputRate;
}

void BM_MixerVoices(benchmark::State& state)
{
    const int voices = static_cast<int>(state.range(0));
    const uint32_t rate = SourceRate(state);
    host::AudioMixer mixer(80);
    // One second of sound holds 440 whole periods, so its end meets its start without a jump when
    // it is repeated.
    const std::vector<int16_t> tone = BenchTone(rate, static_cast<int>(rate), 1);
    const int32_t buffer = mixer.CreateBuffer({rate, 1, 16}, reinterpret_cast<const uint8_t*>(tone.data()),
                                              tone.size() * sizeof(int16_t));
    // Each voice is its own duplicate of the one buffer, under the index v that the calls below
    // use. The pan cycles through -500, 0 and 500, so voices on the left, in the middle and on the
    // right are all in the mix.
    for (int v = 0; v < voices; ++v) {
        mixer.Duplicate(buffer, v);
        mixer.SetVolume(v, -600);
        mixer.SetPan(v, (v % 3 - 1) * 500);
        mixer.Play(v, true);
    }
    std::vector<int16_t> out(kBlockFrames * 2);
    for (auto _ : state) {
        mixer.Mix(out.data(), kBlockFrames);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlockFrames * voices);
}

// SDL mixes blocks already in the output format: each voice's stereo block is added at half volume.
void BM_SdlMixAudioFormat(benchmark::State& state)
{
    const int voices = static_cast<int>(state.range(0));
    const std::vector<int16_t> block = BenchTone(host::AudioMixer::kOutputRate, kBlockFrames, 2);
    std::vector<int16_t> out(kBlockFrames * 2);
    const auto bytes = static_cast<Uint32>(out.size() * sizeof(int16_t));
    for (auto _ : state) {
        // SDL_MixAudioFormat adds to what the destination holds, so the block must be silenced
        // first or the sum would grow from one iteration to the next.
        SDL_memset(out.data(), 0, bytes);
        // At half volume a voice peaks at 4000, so eight voices reach 32000 and still fit in 16
        // bits. With 32 or 80 voices the sum goes past the range and SDL clamps it.
        for (int v = 0; v < voices; ++v)
            SDL_MixAudioFormat(reinterpret_cast<Uint8*>(out.data()), reinterpret_cast<const Uint8*>(block.data()),
                               AUDIO_S16SYS, bytes, SDL_MIX_MAXVOLUME / 2);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlockFrames * voices);
}

// SDL converts each mono voice to 44,100 Hz stereo through its own stream, then mixes it.
void BM_SdlAudioStream(benchmark::State& state)
{
    const int voices = static_cast<int>(state.range(0));
    const uint32_t rate = SourceRate(state);
    // The input that makes up about one output block: 1024 * 32000 / 44100 is 743 frames, rounded
    // down, and 1024 when the rates are equal. Feeding just this much each time keeps data from
    // piling up in the streams.
    const int sourceFrames = static_cast<int>(static_cast<int64_t>(kBlockFrames) * rate / host::AudioMixer::kOutputRate);
    const std::vector<int16_t> tone = BenchTone(rate, sourceFrames, 1);
    // One stream per voice, because a stream keeps its own conversion state and buffered samples
    // between calls.
    std::vector<SDL_AudioStream*> streams;
    for (int v = 0; v < voices; ++v)
        streams.push_back(SDL_NewAudioStream(AUDIO_S16SYS, 1, static_cast<int>(rate), AUDIO_S16SYS, 2,
                                             static_cast<int>(host::AudioMixer::kOutputRate)));
    std::vector<int16_t> converted(kBlockFrames * 2);
    std::vector<int16_t> out(kBlockFrames * 2);
    const auto outBytes = static_cast<int>(out.size() * sizeof(int16_t));
    for (auto _ : state) {
        SDL_memset(out.data(), 0, static_cast<size_t>(outBytes));
        for (SDL_AudioStream* stream : streams) {
            SDL_AudioStreamPut(stream, tone.data(), static_cast<int>(tone.size() * sizeof(int16_t)));
            // A stream may return less than was asked for while it holds samples back, and -1 on
            // an error. Only the bytes received are mixed; the rest of the block gets nothing from
            // this voice.
            const int got = SDL_AudioStreamGet(stream, converted.data(), outBytes);
            if (got > 0)
                SDL_MixAudioFormat(reinterpret_cast<Uint8*>(out.data()), reinterpret_cast<const Uint8*>(converted.data()),
                                   AUDIO_S16SYS, static_cast<Uint32>(got), SDL_MIX_MAXVOLUME / 2);
        }
        benchmark::DoNotOptimize(out.data());
    }
    // The streams are raw SDL handles, so they are freed by hand after the timed loop.
    for (SDL_AudioStream* stream : streams)
        SDL_FreeAudioStream(stream);
    state.SetItemsProcessed(state.iterations() * kBlockFrames * voices);
}

void MixerVoiceCounts(benchmark::internal::Benchmark* b)
{
    // Registers eight runs: the four voice counts at the output rate, then the same four
    // resampled. The order of the pair matters, since the benchmarks read voices from range(0) and
    // the rate choice from range(1).
    for (int resampled : {0, 1})
        for (int voices : {1, 8, 32, 80})
            b->Args({voices, resampled});
}

} // namespace

BENCHMARK(BM_MixerVoices)->Apply(MixerVoiceCounts);
// Takes the voice count alone, because this function converts no rates.
BENCHMARK(BM_SdlMixAudioFormat)->Arg(1)->Arg(8)->Arg(32)->Arg(80);
BENCHMARK(BM_SdlAudioStream)->Apply(MixerVoiceCounts);
