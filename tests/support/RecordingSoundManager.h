#pragma once

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/SoundManager_Z.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

/// A sound manager that plays nothing and records what it is asked: the tracks it starts (with
/// the flags given) and stops, at a fixed sample rate so that pitches show as frequencies.
/// Samples named looping report so. Banks are filled directly from (symbol, sound) pairs.
class RecordingSoundManager : public SoundManager_Z {
public:
    struct Play {
        Handle_Z sound;
        uint32_t flags = 0;
        Handle_Z node;
        int track = -1;
    };
    static constexpr int32_t kSampleRate = 22050;

    int PlaySound(Handle_Z sound, uint32_t flags, Handle_Z node, const BaseObject_Z* subObject) override
    {
        const int track = SoundManager_Z::PlaySound(sound, flags, node, subObject);
        plays.push_back({sound, flags, node, track});
        return track;
    }
    void StopTrack(int track) override
    {
        stops.push_back(track);
        ResetTrack(track);
    }
    bool IsLoopingSound(Handle_Z sound) override
    {
        return std::find(looping.begin(), looping.end(), sound) != looping.end();
    }
    /// A voice that reached its end by itself.
    void EndTrack(int track) { ResetTrack(track); }
    /// The tracks in use that play the sound.
    int CountTracksOf(Handle_Z sound) const
    {
        int count = 0;
        for (int i = 0; i < kTrackCount; ++i)
            count += Track(i).inUse != 0 && Track(i).sound == sound ? 1 : 0;
        return count;
    }
    /// Makes the bank of the owner's name key from (symbol, sound) pairs; its number.
    int32_t AddBank(uint32_t ownerKey, const std::vector<std::pair<int32_t, Handle_Z>>& members)
    {
        int32_t bank = -1;
        GetBankTable().FindOrAdd(bank, ownerKey, 0, true);
        std::vector<uint8_t> bytes;
        ByteWriter writer(bytes);
        writer.WriteU32(static_cast<uint32_t>(members.size()));
        for (const auto& [symbol, sound] : members) {
            writer.WriteU32(static_cast<uint32_t>(symbol));
            writer.WriteU32(sound.Value());
        }
        ByteReader reader(bytes.data(), bytes.size());
        GetBankTable().ReadMembers(bank, reader);
        return bank;
    }

    std::vector<Play> plays;
    std::vector<int> stops;
    std::vector<Handle_Z> looping;

protected:
    int32_t GetSampleRate(Handle_Z) override { return kSampleRate; }
};
