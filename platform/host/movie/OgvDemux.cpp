/*
 * Splits an Ogg file held in memory into its logical streams and copies their packets into one
 * shared byte store. Read feeds libogg piece by piece, hands each page to the state of its stream
 * and takes out the packets that page completes. A packet record holds an offset into the store,
 * not a pointer, since the store may move as it grows.
 */
#include "platform/host/movie/OgvDemux.h"

#include <ogg/ogg.h>

#include <cstring>
#include <memory>

namespace host {

namespace {

/// libogg's sync and stream states, cleared however the read ends.
struct OgvSyncGuard {
    ogg_sync_state sync;
    // Held by pointer so that a state keeps its address when the vector grows; serials has the
    // matching number at the same index.
    std::vector<std::unique_ptr<ogg_stream_state>> states;
    std::vector<int32_t> serials;

    OgvSyncGuard() { ogg_sync_init(&sync); }
    ~OgvSyncGuard()
    {
        for (auto& state : states)
            ogg_stream_clear(state.get());
        ogg_sync_clear(&sync);
    }
    OgvSyncGuard(const OgvSyncGuard&) = delete;
    OgvSyncGuard& operator=(const OgvSyncGuard&) = delete;

    ogg_stream_state* StateOf(int32_t serial)
    {
        for (size_t i = 0; i < serials.size(); ++i)
            if (serials[i] == serial)
                return states[i].get();
        return nullptr;
    }
};

} // namespace

// Null means the serial is unknown and was not to be created, or that kMaxStreams is reached.
// Callers look it up again for each page, as adding a stream may move the others.
OgvStream* OgvDemux::StreamOf(int32_t serial, bool create)
{
    for (OgvStream& stream : streams)
        if (stream.serial == serial)
            return &stream;
    if (!create || streams.size() >= kMaxStreams)
        return nullptr;
    streams.push_back(OgvStream{});
    streams.back().serial = serial;
    return &streams.back();
}

bool OgvDemux::Read(const uint8_t* data, size_t size)
{
    // Results of an earlier Read are dropped first, so even a failed one leaves nothing old
    // behind.
    streams.clear();
    store.clear();
    error.clear();
    OgvSyncGuard guard;
    // libogg takes its input in long-sized pieces.
    constexpr size_t kChunk = 1u << 20;
    size_t fed = 0;
    bool anyPage = false;
    while (true) {
        ogg_page page;
        const int got = ogg_sync_pageout(&guard.sync, &page);
        if (got < 0)
            continue; // bytes skipped while looking for the next page
        if (got == 0) {
            // All input is used up; a page cut off at the end is dropped without an error.
            if (fed >= size)
                break;
            const size_t piece = std::min(kChunk, size - fed);
            char* buffer = ogg_sync_buffer(&guard.sync, static_cast<long>(piece));
            if (buffer == nullptr)
                break;
            std::memcpy(buffer, data + fed, piece);
            ogg_sync_wrote(&guard.sync, static_cast<long>(piece));
            // Feeding is done only when libogg asks for more: 2.5 MiB goes in as pieces of 1, 1
            // and 0.5 MiB.
            fed += piece;
            continue;
        }
        anyPage = true;
        const int32_t serial = ogg_page_serialno(&page);
        ogg_stream_state* state = guard.StateOf(serial);
        if (state == nullptr) {
            // Only a beginning page opens a stream; a page of an unknown stream is a fragment.
            if (!ogg_page_bos(&page) || StreamOf(serial, true) == nullptr)
                continue;
            guard.states.push_back(std::make_unique<ogg_stream_state>());
            guard.serials.push_back(serial);
            state = guard.states.back().get();
            ogg_stream_init(state, serial);
        }
        OgvStream* stream = StreamOf(serial, false);
        // A page libogg refuses is skipped and the stream goes on with its next one.
        if (ogg_stream_pagein(state, &page) != 0)
            continue;
        ogg_packet packet;
        int out;
        // One page may complete several packets or none, as a packet can span pages; 0 means more
        // pages are needed.
        while ((out = ogg_stream_packetout(state, &packet)) != 0) {
            if (out < 0) {
                // SIZE_MAX stands for no gap yet, so only the first is noted, as the number of
                // packets kept before it: data lost after 3 packets gives 3.
                if (stream->firstGap == SIZE_MAX)
                    stream->firstGap = stream->packets.size();
                continue;
            }
            OgvPacket kept;
            kept.offset = store.size();
            kept.size = static_cast<uint32_t>(packet.bytes);
            kept.granulePos = packet.granulepos;
            kept.bos = packet.b_o_s != 0;
            kept.eos = packet.e_o_s != 0;
            store.insert(store.end(), packet.packet, packet.packet + packet.bytes);
            stream->packets.push_back(kept);
        }
    }
    // Failure means that not one page was found; a file with pages but no packets still succeeds.
    if (!anyPage) {
        error = "no Ogg page";
        return false;
    }
    return true;
}

} // namespace host
