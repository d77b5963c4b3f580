/*
 * Loads, starts, stops and refills the two kinds of streamed sound: music from its own file,
 * dialogue from the open sound bank. Loading claims a track, fills in its stream's formats and
 * creates the ring; playing takes a track loaded earlier or loads one, then replaces its flags
 * with the playing set. The current music is remembered in musicTrack, while dialogue tracks are
 * found by scanning for their kind key. UpdateStream keeps the ring filled and stops a track whose
 * refill fails.
 */
#include "platform/os/WinSound_Z.h"

#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/io/StreamManager_Z.h"
#include "platform/resources/AdpcmDecoder.h"
#include "platform/resources/WaveInfo.h"

#include <cstdio>
#include <cstring>

// Music and dialogue lines play on ordinary tracks whose voices a WinSndStream_Z feeds through a
// 256 KiB looping ring.

namespace {

constexpr uint32_t kLogDialog = 0x20000000;
constexpr uint32_t kLogMusic = 0x40000000;
constexpr uint32_t kDebugNoMusic = 0x100;
// The exact flags of a track that is loaded but not yet started; FindLoadedStream compares against
// these whole values.
constexpr uint32_t kMusicLoaded = SoundTrackFlag::kStreamed;
constexpr uint32_t kDialogLoaded = SoundTrackFlag::kStreamed | SoundTrackFlag::kDialog;
constexpr uint32_t kPlaying = SoundTrackFlag::kActive | SoundTrackFlag::kStartPending | SoundTrackFlag::kLooping |
                              SoundTrackFlag::kNeverCulled;
constexpr const char* kMusicKind = ".WAV";
constexpr const char* kDialogKind = ".SDX";
// The value 8, which is bit 3 when bits are counted from 0.
constexpr uint32_t kDialogCallerBit8 = 0x8;

// A null on either side never matches, not even another null, and case matters.
bool SameName(const char* a, const char* b)
{
    return a && b && std::strcmp(a, b) == 0;
}

} // namespace

void WinSound_Z::OpenSoundBank(const char* name)
{
    if (!bank.Open(name))
        LogF(kLogDialog, 0, ">? Cannot open sound bank %s", name);
}

void WinSound_Z::CloseSoundBank()
{
    // Dialogue streams share the bank's file, so they have to stop before it closes.
    StopDialog(nullptr);
    bank.Close();
}

// Flags are compared whole, so a track that has already been started does not match, and playing
// the same name again loads it anew. The scan runs downwards, so among equal matches the highest
// track wins.
int WinSound_Z::FindLoadedStream(const char* name, uint32_t trackFlags, const char* kind) const
{
    const uint32_t kindKey = NameKeyOf(kind);
    for (int i = kTrackCount - 1; i >= 0; --i) {
        const SoundTrack& track = Track(i);
        const WinSndStream_Z& stream = voices[i].stream;
        if (track.inUse && track.flags == trackFlags && stream.kindKey == kindKey && SameName(stream.name, name))
            return i;
    }
    return -1;
}

// The stream's output format must be filled in first, because the buffer is created from it. The
// buffer is then duplicated onto the voice numbered like the track. On false the cleanup is left
// to the caller, which calls StopTrack.
bool WinSound_Z::CreateRing(int track)
{
    SoundVoice& voice = voices[track];
    const WinSndStream_Z::OutputFormat& out = voice.stream.outputFormat;
    const host::AudioFormat format{out.rate, static_cast<uint8_t>(out.channels), static_cast<uint8_t>(out.bits)};
    voice.ringBuffer = mixer.CreateStreamBuffer(format, WinSndStream_Z::kRingBytes);
    if (voice.ringBuffer < 0 || !mixer.Duplicate(voice.ringBuffer, track))
        return false;
    voice.stream.Bind(&mixer, voice.ringBuffer, track);
    return true;
}

int WinSound_Z::LoadDialog(const char* name)
{
    if (!ready)
        return -1;
    // The lookup comes before AllocTrack, so an unknown name costs no track.
    const WinSoundBF_Z::Entry* entry = bank.Find(name);
    if (!entry) {
        LogF(kLogDialog, 0, "Dialog Load error ! File not found : %s", name);
        return -1;
    }
    const int index = AllocTrack();
    if (index < 0) {
        LogF(kLogDialog, 0, "Not enough free track");
        return -1;
    }
    SoundTrack& track = Track(index);
    SoundVoice& voice = voices[index];
    track.elapsed = 0.0f;
    track.ownVolume = 1.0f;
    track.frequency = entry->rate;
    track.inUse = 1;
    track.flags = kDialogLoaded;
    voice.clock = 0.0f;
    WinSndStream_Z& stream = voice.stream;
    stream.Prepare(name, kDialogKind);
    stream.ShareFileOf(bank);
    // Zero-filled, so levels read as silence until the envelope arrives. The read is given a
    // pointer into this vector, which must therefore not be resized while the read is pending.
    voice.levels.assign(entry->envelopeBytes, 0);
    if (!voice.levels.empty() && gData.streamManager)
        gData.streamManager->QueueRead(stream, voice.levels.data(), entry->offset,
                                       static_cast<uint32_t>(voice.levels.size()), WinSndStream_Z::kEnvelopeTag);
    // Bank lines are mono 4-bit ADPCM, decoded to 16-bit mono at the same rate.
    stream.sourceFormat = {AdpcmWaveFormat::kTag, 1, entry->rate, 0, SoundBankDirectory::kBlockBytes, 4};
    stream.outputFormat = {1, entry->rate, 16};
    // The audio lies right behind the envelope: with offset 1000 and 60 envelope bytes it starts
    // at 1060. The length is given in decoded bytes, not stored ones.
    stream.SetSegment(entry->offset + entry->envelopeBytes, static_cast<int32_t>(entry->DecodedBytes()));
    // The track is already marked in use here, so a failure has to go through StopTrack.
    if (!CreateRing(index)) {
        StopTrack(index);
        return -1;
    }
    stream.paused = 0;
    // Two refills, one for each half of the ring, so that both are requested before the line is
    // started. At 22,050 Hz a half of 131,072 bytes lasts about 3 seconds.
    stream.RefillNext();
    stream.RefillNext();
    return index;
}

// A line prepared by LoadDialog starts without another load; otherwise it is loaded here. Returns
// the track index, or -1 if loading fails.
int WinSound_Z::PlayDialog(const char* name, uint32_t flags, Handle_Z node, const BaseObject_Z* subObject,
                           Handle_Z notifyAgent, uint32_t notifyWord)
{
    int index = FindLoadedStream(name, kDialogLoaded, kDialogKind);
    if (index < 0)
        index = LoadDialog(name);
    if (index < 0)
        return -1;
    SoundTrack& track = Track(index);
    track.inUse = 1;
    track.sound = Handle_Z();
    track.node = node;
    track.subObject = subObject;
    track.notifyAgent = notifyAgent;
    track.notifyWord = notifyWord;
    track.flags = kPlaying | SoundTrackFlag::kStreamed | SoundTrackFlag::kDialog;
    // The caller's bits allow something while the track's bits forbid it, so each test is
    // inverted: flags of 0 set all three track bits below.
    if ((flags & SoundPlayFlag::kStereo) == 0)
        track.flags |= SoundTrackFlag::kNoStereo;
    if ((flags & SoundPlayFlag::kAttenuate) == 0)
        track.flags |= SoundTrackFlag::kNoAttenuation;
    if ((flags & kDialogCallerBit8) == 0)
        track.flags |= SoundTrackFlag::kDialogBit8Clear;
    voices[index].stream.flags = flags;
    return index;
}

// A null name stops all dialogue, loaded or playing. The loop does not end at the first match, so
// several tracks with the same name all stop.
void WinSound_Z::StopDialog(const char* name)
{
    const uint32_t kindKey = NameKeyOf(kDialogKind);
    for (int i = 0; i < kTrackCount; ++i) {
        const SoundTrack& track = Track(i);
        const WinSndStream_Z& stream = voices[i].stream;
        if (track.inUse && (track.flags & SoundTrackFlag::kStreamed) && stream.kindKey == kindKey &&
            (name == nullptr || SameName(stream.name, name)))
            StopTrack(i);
    }
}

float WinSound_Z::GetDialogDuration(const char* name)
{
    const WinSoundBF_Z::Entry* entry = bank.Find(name);
    if (!entry) {
        LogF(kLogDialog, 0, "Dialog Duration error ! File not found : %s", name);
        return 0.0f;
    }
    // Decoded audio is 16-bit mono, so half the bytes is the sample count: 88,200 bytes are 44,100
    // samples, or 2 seconds at 22,050 Hz. Only the bank entry is needed, not a loaded track.
    return static_cast<float>(entry->DecodedBytes()) * 0.5f / static_cast<float>(entry->rate);
}

// Unlike FindLoadedStream this ignores the other flags, so a line that is already playing counts
// too.
bool WinSound_Z::IsDialogLoaded(const char* name)
{
    const uint32_t kindKey = NameKeyOf(kDialogKind);
    for (int i = 0; i < kTrackCount; ++i)
        if (Track(i).inUse && (Track(i).flags & SoundTrackFlag::kStreamed) && voices[i].stream.kindKey == kindKey &&
            SameName(voices[i].stream.name, name))
            return true;
    return false;
}

bool WinSound_Z::IsDialogPlaying()
{
    const uint32_t kindKey = NameKeyOf(kDialogKind);
    for (int i = 0; i < kTrackCount; ++i)
        if (Track(i).inUse && (Track(i).flags & SoundTrackFlag::kStreamed) && voices[i].stream.kindKey == kindKey)
            return true;
    return false;
}

float WinSound_Z::GetDialogLevel(Handle_Z node)
{
    for (int i = 0; i < kTrackCount; ++i) {
        const SoundTrack& track = Track(i);
        if (!track.inUse || (track.flags & SoundTrackFlag::kStreamed) == 0 || track.node != node)
            continue;
        // The envelope holds 30 levels per second: at 1.5 seconds the index is 45, and a byte of
        // 255 gives 1.0. Past its end the result is -1, the same as for a node without a streamed
        // track.
        const auto at = static_cast<size_t>(track.elapsed * 30.0f);
        const std::vector<uint8_t>& levels = voices[i].levels;
        return at < levels.size() ? static_cast<float>(levels[at]) / 255.0f : -1.0f;
    }
    return -1.0f;
}

// The .AIF name is tried first and read as raw ADPCM, then .WAV. On success path holds the name
// that worked, which LoadMusic goes on to open.
bool WinSound_Z::FindMusicFile(const char* name, WaveInfo& info, char* path, size_t pathSize)
{
    std::snprintf(path, pathSize, "DB:>%s%s", name, ".AIF");
    if (ReadRawAdpcmInfo(path, info))
        return true;
    std::snprintf(path, pathSize, "DB:>%s%s", name, ".WAV");
    return ReadWaveInfo(path, info);
}

int WinSound_Z::LoadMusic(const char* name)
{
    if (!ready)
        return -1;
    // Only one music track is remembered, so the current one is stopped at once before another is
    // loaded.
    if (IsMusicPlaying())
        StopMusic(0.0f);
    const int index = AllocTrack();
    if (index < 0) {
        LogF(kLogMusic, 0, "LoadMusic Not enough free track %s", name);
        return -1;
    }
    WaveInfo info;
    char path[300];
    // The track is not yet marked in use, so this failure can return without StopTrack.
    if (!FindMusicFile(name, info, path, sizeof path)) {
        LogF(kLogMusic, 0, "LoadMusic GetInfos Error %s", name);
        return -1;
    }
    SoundTrack& track = Track(index);
    SoundVoice& voice = voices[index];
    track.inUse = 1;
    track.elapsed = 0.0f;
    track.ownVolume = 1.0f;
    track.frequency = static_cast<int32_t>(info.samplesPerSec);
    track.flags = kMusicLoaded;
    WinSndStream_Z& stream = voice.stream;
    // The same kind is used for both file types, so FindLoadedStream finds music whichever file it
    // came from.
    stream.Prepare(name, kMusicKind);
    stream.sourceFormat = {info.formatTag, info.channels, info.samplesPerSec, info.avgBytesPerSec, info.blockAlign,
                           info.bitsPerSample};
    int64_t length = info.dataSize;
    uint16_t bits = info.bitsPerSample;
    if (stream.IsCompressed()) {
        // Each block decodes to 64 samples of 2 bytes per channel, hence 128. For 72,000 bytes of
        // stereo in 72-byte blocks that is 1000 × 2 × 128 = 256,000 bytes. A partial last block is
        // dropped, and a block size of 0 gives length 0 instead of a division by zero.
        length = info.blockAlign ? int64_t{info.dataSize} / info.blockAlign * info.channels * 128 : 0;
        bits = 16;
    }
    stream.outputFormat = {info.channels, info.samplesPerSec, bits};
    if (!CreateRing(index)) {
        StopTrack(index);
        LogF(kLogMusic, 0, "PlayMusic Failed CreateSoundBuffer %s", name);
        return -1;
    }
    musicTrack = index;
    stream.paused = 0;
    for (const WaveMarker& marker : info.markers)
        stream.markers.Add(marker);
    // The length is computed in 64 bits and capped here, because decoded music can exceed the
    // signed 32-bit range. No refill is requested as in LoadDialog, since the file is still to be
    // opened.
    stream.SetSegment(info.dataOffset, static_cast<int32_t>(std::min<int64_t>(length, INT32_MAX)));
    if (!gData.streamManager || !gData.streamManager->QueueOpen(false, path, stream, 0)) {
        LogF(kLogMusic, 0, "PlayMusic Failed OpenStream %s", name);
        StopTrack(index);
    }
    return musicTrack;
}

void WinSound_Z::PlayMusic(const char* name, uint32_t flags, float fade)
{
    if (gData.debugFlags[0] & kDebugNoMusic)
        return;
    // With music on, the new name only becomes pending while the old music fades. StopMusic also
    // writes the pending music, so SetPendingMusic has to follow it or the new name would be
    // overwritten. With no music on, fade is ignored.
    if (fade > 0.0f && IsMusicPlaying()) {
        StopMusic(fade);
        SetPendingMusic(name, flags);
        GetMusicFade().fadeInTime = GetMusicFade().fadeInLeft = fade;
        return;
    }
    int index = FindLoadedStream(name, kMusicLoaded, kMusicKind);
    if (index < 0)
        index = LoadMusic(name);
    if (index < 0)
        return;
    voices[index].stream.flags = flags;
    SoundTrack& track = Track(index);
    track.flags = kPlaying | SoundTrackFlag::kStreamed;
    track.sound = Handle_Z();
    track.node = Handle_Z();
    track.subObject = nullptr;
    musicTrack = index;
}

// With a fade this only records the times and leaves the track running; otherwise the track stops
// at once.
void WinSound_Z::StopMusic(float fade)
{
    if (fade > 0.0f && IsMusicPlaying()) {
        SetPendingMusic("", 0);
        GetMusicFade().fadeOutTime = GetMusicFade().fadeOutLeft = fade;
        return;
    }
    if (musicTrack >= 0)
        StopTrack(musicTrack);
}

// Already true once LoadMusic has set musicTrack, before PlayMusic sets the playing flags.
bool WinSound_Z::IsMusicPlaying()
{
    return musicTrack != -1;
}

float WinSound_Z::GetMusicPosition()
{
    return IsMusicPlaying() ? GetTrackTime(musicTrack) : 0.0f;
}

// Queues a segment on the current music's stream; without music the cue is dropped.
void WinSound_Z::AddMusicCue(uint32_t startKey, uint32_t endKey, int32_t type, bool clearFirst)
{
    if (!IsMusicPlaying())
        return;
    WinSndStream_Z& stream = voices[musicTrack].stream;
    if (clearFirst)
        stream.segmentQueue.Clear();
    stream.segmentQueue.Add({startKey, endKey, type});
}

// -1 means there is no music, 0 that its queue is empty.
int32_t WinSound_Z::GetMusicCueCount()
{
    return IsMusicPlaying() ? static_cast<int32_t>(voices[musicTrack].stream.segmentQueue.GetCount()) : -1;
}

// False does not always mean the track has ended: it is also returned while reads are pending, or
// while the stream is paused or cannot start yet. Only a failed refill stops the track.
bool WinSound_Z::UpdateStream(int index)
{
    WinSndStream_Z& stream = voices[index].stream;
    if (stream.pendingReads > 0 || stream.paused || !stream.CanStart())
        return false;
    // RefillNext runs only when CheckHalf reports a half to fill, so most of the ring's playing
    // time needs no read.
    if (stream.CheckHalf() && !stream.RefillNext()) {
        StopTrack(index);
        return false;
    }
    return true;
}
