/*
 * Turns one event line into an AnimEvent and adds it to the track, sharing a key with earlier
 * events of the same time.
 */
#include "tools/payloads/AnimEventText.h"

#include "engine/kernel/NameKey_Z.h"
#include "tools/payloads/PayloadTextLine.h"

bool ParseAnimEventLine(const std::vector<std::string>& w, EventTrack& track, std::string& what)
{
    float time = 0.0f;
    AnimEvent event;
    // what is filled before the checks it describes, so it holds text after a success as well; the
    // return value alone tells failure.
    what = "event needs a time and a code";
    if (w.size() < 3 || w.size() > 7 || !ParsePayloadFloat(w[1], time) || !ParsePayloadI32(w[2], event.code))
        return false;
    what = "bad event words";
    if (w.size() > 3) {
        // The code must be read before this point, because the event decides whether A is a name
        // to hash or a plain number.
        if (event.NamesObject())
            event.a = NameKeyOf(w[3].c_str());
        else if (!ParsePayloadU32(w[3], event.a))
            return false;
    }
    if ((w.size() > 4 && !ParsePayloadU32(w[4], event.b)) || (w.size() > 5 && !ParsePayloadFloat(w[5], event.c)) ||
        (w.size() > 6 && !ParsePayloadU32(w[6], event.d)))
        return false;
    if (!track.empty() && track.back().time > time) {
        what = "event keys must come in increasing time";
        return false;
    }
    // Times 0.5, 0.5 and 1 give two keys, the first with two events; a later 0.8 is refused above.
    // Every check comes before this push, so a refused line leaves the track unchanged.
    if (track.empty() || track.back().time != time)
        track.push_back({time, {}});
    track.back().events.push_back(event);
    return true;
}
