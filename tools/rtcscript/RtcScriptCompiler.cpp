/*
 * Turns the lines of a cut-scene script into event records of a code, a packed integer, a float
 * and a name key. CompileText cuts the text into lines, has RtcScriptLine split each into words
 * and hands them to Compile, which picks the code by keyword. The slot table is the state carried
 * between lines: DEFINE writes it, ENDOFRTC resets it and Lookup turns a name into its slot
 * number, so the order of lines matters. CompileText works on a copy of the compiler, so table and
 * records change together or not at all.
 */
#include "tools/rtcscript/RtcScriptCompiler.h"

#include "tools/rtcscript/RtcScriptLine.h"

#include <charconv>
#include <cstring>
#include <unordered_map>

namespace {

using RtcScriptWords = std::vector<std::string>;
using RtcScriptResult = RtcScriptCompiler::Result;

const std::string& ScriptWord(const RtcScriptWords& w, size_t index)
{
    // Static, so the returned reference outlives the call. A missing word reads as an empty one,
    // which spares the callers a count check.
    static const std::string kNone;
    return index < w.size() ? w[index] : kNone;
}

NameKey_Z ScriptKey(std::string_view word)
{
    return ComputeNameKey(0, word);
}

/// The leading decimal integer of the word (0 when it starts with none).
int32_t ScriptInt(std::string_view word)
{
    int32_t value = 0;
    // from_chars leaves value alone when nothing matches or the number overflows, so both give 0;
    // "12ab" gives 12.
    std::from_chars(word.data(), word.data() + word.size(), value);
    return value;
}

float ScriptFloat(std::string_view word)
{
    float value = 0.0f;
    std::from_chars(word.data(), word.data() + word.size(), value);
    return value;
}

/// Seconds to whole milliseconds, truncated (and kept in range for the conversion).
uint32_t ScriptMilliseconds(std::string_view word)
{
    const float ms = ScriptFloat(word) * 1000.0f;
    // The negated form also catches NaN, which fails both comparisons; casting such a value to
    // int32_t would be undefined.
    if (!(ms > -2147483648.0f && ms < 2147483648.0f))
        return 0;
    // Going through int32_t keeps negative times defined: "-1" becomes -1000, stored as
    // 0xFFFFFC18.
    return static_cast<uint32_t>(static_cast<int32_t>(ms));
}

/// The decimal number after the first two characters (text ids such as "TX12").
int32_t ScriptNumberAfterTwo(std::string_view word)
{
    return word.size() > 2 ? ScriptInt(word.substr(2)) : 0;
}

void SetLow(uint32_t& a, uint32_t value)
{
    // The mask keeps a wide value out of the high half; kNoSlot is stored as 0xFFFF.
    a = (a & 0xFFFF0000u) | (value & 0xFFFFu);
}

void SetHigh(uint32_t& a, uint32_t value)
{
    a = (a & 0xFFFFu) | (value << 16);
}

int32_t FadeKind(std::string_view word)
{
    static const std::unordered_map<std::string_view, int32_t> kinds = {
        {"TOBLACK", 2},  {"FROMBLACK", 1}, {"TOBLACKSTRIP", 9},
        {"FROMBLACKSTRIP", 8}, {"TOWHITE", 6}, {"FROMWHITE", 5}};
    const auto found = kinds.find(word);
    return found != kinds.end() ? found->second : 0;
}

// Returns 0 for an unknown kind, which CompileCamera takes as "no record", so no kind may have the
// code 0.
int32_t CameraKindCode(std::string_view kind)
{
    static const std::unordered_map<std::string_view, int32_t> codes = {
        {"GAME", 135}, {"CHASE", 136}, {"TRAVELLING", 137}, {"FORCED", 138}, {"FOCUS", 140}, {"DIALOG", 141}};
    const auto found = codes.find(kind);
    return found != codes.end() ? found->second : 0;
}

uint32_t EffectKind(std::string_view effect)
{
    static const std::unordered_map<std::string_view, uint32_t> kinds = {
        {"SHAKECAM", 1}, {"SHAKEPAD", 2}, {"GLOW", 3}, {"BLUR", 4}};
    const auto found = kinds.find(effect);
    return found != kinds.end() ? found->second : 0;
}

bool IsCameraDistance(std::string_view word)
{
    return word == "NEAR" || word == "MEDIUM" || word == "FAR" || word == "PURSUIT";
}

/// The commands that take no word: their code alone.
int32_t PlainCode(std::string_view keyword)
{
    static const std::unordered_map<std::string_view, int32_t> codes = {
        {"UNHIDEALLCREATURES", 167}, {"STARTMISSION", 168}, {"SKIP", 146},
        {"CLEARTEXT", 147}, {"DISABLESKIP", 151}};
    const auto found = codes.find(keyword);
    return found != codes.end() ? found->second : 0;
}

} // namespace

RtcScriptCompiler::RtcScriptCompiler() = default;

uint32_t RtcScriptCompiler::Lookup(std::string_view name) const
{
    const NameKey_Z key = ScriptKey(name);
    // The search starts at 1, so a name defined in slot 0 is not found. A name held by slots 3 and
    // 5 gives 3.
    for (size_t slot = 1; slot < kSlots; ++slot)
        if (slots[slot] == key)
            return static_cast<uint32_t>(slot);
    return kNoSlot;
}

RtcScriptCompiler::Result RtcScriptCompiler::Compile(const std::vector<std::string>& w, RtcScriptRecord& r)
{
    // c is not reset here: a reused record would keep its old c under commands that set none.
    // CompileText passes a fresh record for each line.
    r.a = 0;
    r.d = ScriptKey("");
    const std::string& k = ScriptWord(w, 0);
    const std::string& w1 = ScriptWord(w, 1);
    const std::string& w2 = ScriptWord(w, 2);
    int32_t code = PlainCode(k);
    if (code != 0) {
        r.code = code;
        return Result::Record;
    }
    if (k == "DEFINE") {
        const int32_t slot = ScriptInt(w2);
        // Checked before the table is touched, so a refused DEFINE changes no slot. The signed
        // test comes first because the cast would turn a negative slot into a huge one.
        if (slot < 0 || static_cast<size_t>(slot) >= kSlots)
            return Result::Refused;
        r.code = 130;
        r.d = ScriptKey(w1);
        r.a = static_cast<uint32_t>(slot);
        slots[static_cast<size_t>(slot)] = r.d;
    } else if (k == "FADE_B") {
        r.code = 152;
        // The word count tells a missing kind from an unknown one: FADE_B alone gives 4,
        // FADE_B~TOBLACK gives 2 and an unlisted word gives 0.
        r.a = static_cast<uint32_t>(w.size() < 2 ? 4 : FadeKind(w1));
    } else if (k == "HIDE" || k == "UNHIDE") {
        r.code = k == "HIDE" ? 132 : 133;
        r.d = ScriptKey(w1);
    } else if (k == "ORIENTCHAR") {
        r.code = 131;
        SetLow(r.a, Lookup(w1));
        // CAMERA is stored as a name key in d and leaves the high half 0; other targets are stored
        // as a slot number.
        if (w2 == "CAMERA")
            r.d = ScriptKey("CAMERA");
        else
            SetHigh(r.a, Lookup(w2));
    } else if (k == "STRIP") {
        r.code = 134;
        r.a = w1 == "ON" ? 1 : 0;
    } else if (k == "SL") {
        r.code = 166;
        r.a = static_cast<uint32_t>(ScriptInt(w1));
    } else if (k == "WAIT_B") {
        r.code = 153;
        r.a = ScriptMilliseconds(w1);
    } else if (k == "SETTEXT_B") {
        r.code = 154;
        // SETTEXT_B~TX12~2.5 puts 2500 in the low half and 12 in the high half, so a is
        // 0x000C09C4.
        SetLow(r.a, ScriptMilliseconds(w2));
        SetHigh(r.a, static_cast<uint32_t>(ScriptNumberAfterTwo(w1)));
    } else if (k == "CAMERATYPE") {
        return CompileCamera(w, r);
    } else if (k == "CAMERAFORCETRAV") {
        r.code = 139;
        SetLow(r.a, Lookup(w1));
        SetHigh(r.a, Lookup(w2));
        r.c = ScriptFloat(ScriptWord(w, 3));
    } else if (k == "CAMERATRANS") {
        if (w1 != "CUT" && w1 != "SMOOTH")
            return Result::NoRecord;
        r.code = w1 == "CUT" ? 142 : 143;
    } else if (k == "PLAYANIM" || k == "WAITANIM_B") {
        r.code = k == "PLAYANIM" ? 144 : 157;
        const int32_t number = ScriptInt(w2);
        SetLow(r.a, Lookup(w1));
        // Scripts count from 1 and records from 0: 3 is stored as 2, while 0 or a missing number
        // counts as 1 and is stored as 0.
        SetHigh(r.a, static_cast<uint32_t>((number == 0 ? 1 : number) - 1));
    } else if (k == "PLAYDIALOG_B") {
        r.code = 158;
        const size_t equals = w1.find('=');
        // Only the text after the first "=" is hashed; without one the whole word is.
        r.d = ScriptKey(equals == std::string::npos ? std::string_view(w1) : std::string_view(w1).substr(equals + 1));
        r.c = -1.0f;
        r.a = static_cast<uint32_t>(ScriptNumberAfterTwo(w2));
    } else if (k == "POSPERSO_B") {
        r.code = 159;
        r.d = ScriptKey(w1);
        r.a = Lookup(w2);
    } else if (k == "POSVEHICULE_B") {
        return Result::NoRecord;
    } else if (k == "GOTO") {
        r.code = 145;
        r.d = ScriptKey(w1);
        // The speed is read only when the line has exactly four words; otherwise it is 50.
        const float speed = w.size() == 4 ? ScriptFloat(w[3]) : 50.0f;
        const int32_t whole = speed > -32768.0f && speed < 32768.0f ? static_cast<int32_t>(speed) : 0;
        // The unsigned product moves the speed into the high half, negative ones included. Speed
        // 50 and slot 3 give 0x00320003.
        r.a = static_cast<uint32_t>(whole) * 65536u + (Lookup(w2) & 0xFFFFu);
    } else if (k == "WAITGOTO_B" || k == "STARTKEYFRAME") {
        r.code = k == "WAITGOTO_B" ? 161 : 162;
        SetLow(r.a, Lookup(w1));
    } else if (k == "STARTCOUNTDOWN") {
        r.code = 148;
        r.a = static_cast<uint32_t>(ScriptInt(w1)) & 0xFFFFu;
    } else if (k == "SETDOF" || k == "CHANGESMOOTHANIM") {
        r.code = k == "SETDOF" ? 149 : 164;
        r.c = ScriptFloat(w1);
    } else if (k == "PLAYSOUND") {
        r.code = 165;
        r.c = ScriptFloat(w1) - 1.0f;
    } else if (k == "ENDOFRTC") {
        r.code = 150;
        slots.fill(ScriptKey(""));
    } else if (k == "STARTRTCFX") {
        r.code = 163;
        SetLow(r.a, EffectKind(w1));
        r.c = w.size() >= 3 ? ScriptFloat(w2) : -1.0f;
    } else {
        return Result::Unknown;
    }
    return Result::Record;
}

RtcScriptCompiler::Result RtcScriptCompiler::CompileCamera(const std::vector<std::string>& w, RtcScriptRecord& r) const
{
    // The parameters are filled in before the kind is checked, so the record may be altered even
    // when the result is NoRecord.
    if (w.size() >= 3)
        SetLow(r.a, Lookup(w[2]));
    if (w.size() >= 4) {
        if (IsCameraDistance(w[3]))
            r.d = ScriptKey(w[3]);
        else
            SetHigh(r.a, Lookup(w[3]));
    }
    // Must follow the fourth word: a fifth word replaces the distance key in d, so
    // CAMERATYPE~CHASE~A~NEAR~B ends with the key of B.
    if (w.size() >= 5)
        r.d = ScriptKey(w[4]);
    const int32_t code = CameraKindCode(ScriptWord(w, 1));
    if (code == 0)
        return Result::NoRecord;
    r.code = code;
    return Result::Record;
}

bool RtcScriptCompiler::CompileText(std::string_view text, std::vector<RtcScriptRecord>& records, std::string& error)
{
    std::vector<RtcScriptRecord> made;
    RtcScriptCompiler trial = *this;
    int number = 0;
    // The test is <= so that empty text and a final newline still give one last, empty line; start
    // then passes the size and ends the loop.
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Empty lines are counted too, so the number in an error matches the line in the text.
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty())
            continue;
        RtcScriptLine split;
        std::string what;
        RtcScriptRecord record;
        if (!split.Split(line, what)) {
            error = ">? line " + std::to_string(number) + ": " + what;
            return false;
        }
        switch (trial.Compile(split.words, record)) {
        case Result::Record:
            made.push_back(record);
            break;
        case Result::NoRecord:
            break;
        case Result::Unknown:
            error = ">? line " + std::to_string(number) + ": unknown command " + split.words[0].substr(0, 64);
            // Split yields at least one word on success, so words[0] exists.
            return false;
        case Result::Refused:
            error = ">? line " + std::to_string(number) + ": DEFINE slot outside 0 to 31";
            return false;
        }
    }
    *this = trial;
    records.insert(records.end(), made.begin(), made.end());
    return true;
}
