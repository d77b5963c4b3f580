/*
 * Turns scene text into a CreatureScene in one pass: each line is cut into words, matched on its
 * first word, and appended to the list it belongs to. A timed line must name a creature that has
 * already been read, so creature and agent lines have to come before the timed lines that use
 * them. The first line that does not fit ends the parse. The work is done on a local scene, which
 * replaces the caller's only after every line is read and the timed lines are sorted.
 */
#include "tools/player/CreatureScene.h"

#include "game/agents/ControlRecord.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

// The limits are checked while the values are still floats, so the later casts to int32_t stay in
// range. The parameter and message limits are exclusive, the frame limit is inclusive.
constexpr int32_t kMaxFrames = 100000;
constexpr float kMaxCoordinate = 1.0e6f;
constexpr float kParameterEntries = 8192.0f;
constexpr float kMaxMessageKey = 1024.0f;

/// The words of one line, up to a "//" comment.
std::vector<std::string> SceneWords(const std::string& line)
{
    // Without a comment, find answers npos and substr keeps the whole line. The cut also works
    // inside a word: "a//b" leaves "a".
    const std::string kept = line.substr(0, line.find("//"));
    std::istringstream in(kept);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

/// A finite number within the coordinate range, the whole word.
bool SceneNumber(const std::string& word, float& out)
{
    char* end = nullptr;
    const float value = std::strtof(word.c_str(), &end);
    // An end still at the start means that nothing was read, and a character left at the end
    // refuses words such as "12x". Infinities and NaN parse but are refused as not finite. The
    // output is written only on success.
    if (end == word.c_str() || *end != '\0' || !std::isfinite(value) || std::fabs(value) > kMaxCoordinate)
        return false;
    out = value;
    return true;
}

bool SceneNumbers(const std::vector<std::string>& words, size_t first, size_t count, float* out)
{
    // Only a lack of words is caught here; surplus words are refused by the callers' exact size
    // checks. After a failure the first entries of out may already be written.
    if (words.size() < first + count)
        return false;
    for (size_t i = 0; i < count; ++i)
        if (!SceneNumber(words[first + i], out[i]))
            return false;
    return true;
}

Vec3f V(const float* f) { return Vec3f(f[0], f[1], f[2]); }

// Sorts one line's words into the scene it refers to. The word list must not be empty, since its
// first word is read at once.
class SceneReader {
public:
    explicit SceneReader(CreatureScene& scene) : scene(scene) {}

    /// One line's words; false with the word (or keyword) that is not understood.
    bool Read(const std::vector<std::string>& w, std::string& bad)
    {
        const std::string& key = w[0];
        // Nine is the largest count any keyword reads, for the platform's centre, size and
        // velocity.
        float f[9];
        // The keyword is the word blamed by default; a timed line narrows this to the word that
        // failed.
        bad = key;
        if (key == "frame" && w.size() == 3 && SceneNumbers(w, 1, 2, f) && f[0] > 0.0f && f[1] >= 1.0f &&
            f[1] <= kMaxFrames) {
            scene.frameTime = f[0];
            // A fractional count is cut down, so 10.7 gives 10 frames; the lower limit of 1 keeps
            // at least one. A later frame line replaces an earlier one.
            scene.frameCount = static_cast<int32_t>(f[1]);
            return true;
        }
        if (key == "floor" && (w.size() == 3 || w.size() == 4) && SceneNumbers(w, 1, w.size() - 1, f) && f[1] > 0.0f) {
            const float groundClass = w.size() == 4 ? f[2] : 0.0f;
            if (groundClass < 0.0f || groundClass > 15.0f || groundClass != std::floor(groundClass))
                return false;
            // The slab is one unit thick with its top at the height: "floor 2 10" gives a centre
            // at y 1.5 and a size of 20 by 1 by 20.
            scene.boxes.push_back({{0.0f, f[0] - 0.5f, 0.0f}, {2.0f * f[1], 1.0f, 2.0f * f[1]}, {},
                                   static_cast<uint32_t>(groundClass)});
            return true;
        }
        if (key == "ledge" && w.size() == 7 && SceneNumbers(w, 1, 6, f) && Positive(f + 3)) {
            scene.boxes.push_back({V(f), V(f + 3), {}});
            return true;
        }
        if (key == "platform" && w.size() == 10 && SceneNumbers(w, 1, 9, f) && Positive(f + 3)) {
            scene.boxes.push_back({V(f), V(f + 3), V(f + 6)});
            return true;
        }
        if (key == "volume" && w.size() == 6 && SceneNumbers(w, 2, 4, f) && f[3] > 0.0f) {
            scene.volumes.push_back({w[1], V(f), f[3]});
            return true;
        }
        if (key == "creature" && w.size() == 5 && SceneNumbers(w, 2, 3, f)) {
            scene.creatures.push_back({w[1], V(f), {}});
            return true;
        }
        if (key == "agent" && w.size() == 6 && SceneNumbers(w, 3, 3, f)) {
            scene.creatures.push_back({w[1], V(f), w[2]});
            return true;
        }
        if (key == "PutParameter" && w.size() == 3 && SceneNumbers(w, 1, 1, f) && f[0] >= 0.0f &&
            f[0] < kParameterEntries && f[0] == std::floor(f[0])) {
            // Only the index is checked as a number. The line is kept as text, rejoined with
            // single spaces.
            scene.parameterLines.push_back(w[0] + " " + w[1] + " " + w[2]);
            return true;
        }
        if (key == "at")
            return ReadTimed(w, bad);
        return false;
    }

private:
    static bool Positive(const float* f) { return f[0] > 0.0f && f[1] > 0.0f && f[2] > 0.0f; }

    bool ReadTimed(const std::vector<std::string>& w, std::string& bad)
    {
        CreatureScene::Timed t;
        // The size check guarantees that the name and the kind exist below. A line that is too
        // short is blamed on its time: "at 1.5 bob" reports "1.5".
        if (w.size() < 4 || !SceneNumber(w[1], t.time) || t.time < 0.0f) {
            bad = w.size() > 1 ? w[1] : w[0];
            return false;
        }
        t.creature = w[2];
        const bool named = std::any_of(scene.creatures.begin(), scene.creatures.end(),
                                       [&](const CreatureScene::Creature& c) { return c.name == t.creature; });
        if (!named) {
            bad = t.creature;
            return false;
        }
        float f[4];
        bad = w[3];
        if (w[3] == "action" && w.size() == 7 && (w[5] == "down" || w[5] == "up") && SceneNumbers(w, 6, 1, f)) {
            float slot = 0.0f;
            // The slot is checked apart from the other words so that a bad one is reported itself,
            // not the word "action".
            if (!SceneNumber(w[4], slot) || slot < 0.0f || slot >= ControlRecord::kSlotCount || slot != std::floor(slot)) {
                bad = w[4];
                return false;
            }
            t.kind = CreatureScene::Timed::Kind::Action;
            t.slot = static_cast<int32_t>(slot);
            t.down = w[5] == "down";
            t.value = f[0];
        } else if (w[3] == "direction" && w.size() == 7 && SceneNumbers(w, 4, 3, f)) {
            t.kind = CreatureScene::Timed::Kind::Direction;
            t.vector = V(f);
        } else if (w[3] == "place" && w.size() == 8 && SceneNumbers(w, 4, 4, f)) {
            t.kind = CreatureScene::Timed::Kind::Place;
            t.vector = V(f);
            t.heading = f[3];
        } else if (w[3] == "message" && w.size() == 6 && SceneNumbers(w, 4, 2, f) && f[0] >= 0.0f &&
                   f[0] < kMaxMessageKey && f[0] == std::floor(f[0])) {
            t.kind = CreatureScene::Timed::Kind::Message;
            t.key = static_cast<int32_t>(f[0]);
            t.value = f[1];
        } else {
            return false;
        }
        // Fields that the kind does not use keep their defaults.
        scene.timed.push_back(t);
        return true;
    }

    CreatureScene& scene;
};

} // namespace

bool CreatureScene::Parse(std::string_view text, CreatureScene& out, std::string& error)
{
    CreatureScene scene;
    SceneReader reader(scene);
    std::istringstream in{std::string(text)};
    int32_t number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        const std::vector<std::string> words = SceneWords(line);
        std::string bad;
        // Blank and comment lines yield no words and are skipped, but they still count toward the
        // reported line number.
        if (!words.empty() && !reader.Read(words, bad)) {
            error = ">? line " + std::to_string(number) + ": cannot read \"" + bad + "\"";
            return false;
        }
    }
    // Stability keeps lines with equal times in file order, so of two settings at the same time
    // the later line stays last.
    std::stable_sort(scene.timed.begin(), scene.timed.end(),
                     [](const Timed& a, const Timed& b) { return a.time < b.time; });
    out = std::move(scene);
    return true;
}
