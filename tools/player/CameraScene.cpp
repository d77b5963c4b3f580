/*
 * Reads the camera scene text and the drive trace CSV into a CameraScene. Parse splits each line
 * into words and passes them to CameraReadLine, which picks the case by keyword and leaves the
 * fields of an "at" line to CameraReadFields. ParseTrace fills only the trace. Both build their
 * result in locals and move it to the output at the end, so a failure leaves the caller's scene
 * unchanged.
 */
#include "tools/player/CameraScene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

constexpr int32_t kCameraMaxFrames = 100000;
// Bounds the magnitude of every number read through CameraNumber, so times, velocities and
// parameter values are held to it as well as positions.
constexpr float kCameraMaxCoordinate = 1.0e6f;
constexpr float kCameraMaxCode = 99.0f;
// Counts the rows kept for the first vehicle. Reading stops there without an error.
constexpr size_t kCameraMaxTraceRows = 1000000;

// With a comma, empty cells are kept so that columns hold their index: "a,,b" gives three words.
// With the default separator, runs of white space collapse and everything from "//" on is dropped,
// so a comment line gives no words.
std::vector<std::string> CameraWords(const std::string& line, char separator = ' ')
{
    std::vector<std::string> words;
    if (separator == ',') {
        std::istringstream in(line);
        for (std::string word; std::getline(in, word, ',');)
            words.push_back(word);
        return words;
    }
    std::istringstream in(line.substr(0, line.find("//")));
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

bool CameraNumber(const std::string& word, float& out)
{
    char* end = nullptr;
    const float value = std::strtof(word.c_str(), &end);
    // The whole word must be a number, so an empty word or "1.5m" fails. strtof also accepts "inf"
    // and "nan", hence the finite test. The output is written only on success.
    if (end == word.c_str() || *end != '\0' || !std::isfinite(value) || std::fabs(value) > kCameraMaxCoordinate)
        return false;
    out = value;
    return true;
}

bool CameraNumbers(const std::vector<std::string>& w, size_t first, size_t count, float* out)
{
    // Checks the length before indexing, so callers may ask for words past the end of the line. On
    // a bad word, the numbers before it have already been written.
    if (w.size() < first + count)
        return false;
    for (size_t i = 0; i < count; ++i)
        if (!CameraNumber(w[first + i], out[i]))
            return false;
    return true;
}

// Accepts whole numbers only, so the casts to int32_t that follow lose nothing: 3 passes, 3.5 does
// not.
bool CameraWhole(float value, float low, float high) { return value >= low && value <= high && value == std::floor(value); }

bool CameraNamed(const CameraScene& scene, const std::string& name)
{
    return std::any_of(scene.objects.begin(), scene.objects.end(),
                       [&](const CameraScene::Object& o) { return o.name == name; });
}

/// The set-up fields from word i on; false with the word that is not understood.
bool CameraReadFields(const std::vector<std::string>& w, size_t i, const CameraScene& scene, CameraScene::Timed& t,
                std::string& bad)
{
    float f[3];
    while (i < w.size()) {
        const std::string& field = w[i];
        // Set before the value is checked, so the error names the field even when its value is the
        // part that failed.
        bad = field;
        t.hasSetup = true;
        // The name must belong to an object on an earlier line, because only the objects read so
        // far are searched.
        if ((field == "focusA" || field == "focusB") && i + 1 < w.size() && CameraNamed(scene, w[i + 1])) {
            (field == "focusA" ? t.focusA : t.focusB) = w[i + 1];
            i += 2;
        } else if (field == "point" && CameraNumbers(w, i + 1, 3, f)) {
            t.setup.point = Vec3f(f[0], f[1], f[2]);
            // Each case skips its keyword and its values: one plus three here, two for
            // single-valued fields. A field given twice keeps the later value.
            i += 4;
        } else if (field == "size" && CameraNumbers(w, i + 1, 1, f) && CameraWhole(f[0], 0.0f, 9.0f)) {
            t.setup.sizeClass = static_cast<int32_t>(f[0]);
            i += 2;
        } else if (field == "snap" && CameraNumbers(w, i + 1, 1, f) && CameraWhole(f[0], 0.0f, 1.0f)) {
            t.setup.snap = static_cast<uint8_t>(f[0]);
            i += 2;
        } else if ((field == "angle" || field == "eye" || field == "target" || field == "shake") &&
                   CameraNumbers(w, i + 1, 1, f) && f[0] >= 0.0f) {
            // Four non-negative fields share one check, and the reference picks which member
            // receives the number.
            float& value = field == "angle" ? t.setup.viewAngle
                           : field == "eye" ? t.setup.eyeDamping
                           : field == "target" ? t.setup.targetDamping
                                               : t.setup.shakeAmplitude;
            value = f[0];
            i += 2;
        } else {
            return false;
        }
    }
    return true;
}

bool CameraReadLine(const std::vector<std::string>& w, CameraScene& scene, std::string& bad)
{
    const std::string& key = w[0];
    float f[6];
    bad = key;
    // The order of the tests matters: f is uninitialised until CameraNumbers succeeds. The exact
    // word count rejects trailing words.
    if (key == "frame" && w.size() == 3 && CameraNumbers(w, 1, 2, f) && f[0] > 0.0f && CameraWhole(f[1], 1.0f, kCameraMaxFrames)) {
        scene.frameTime = f[0];
        scene.frameCount = static_cast<int32_t>(f[1]);
        return true;
    }
    if ((key == "box" || key == "wall") && w.size() == 7 && CameraNumbers(w, 1, 6, f) && f[3] > 0.0f && f[4] > 0.0f &&
        f[5] > 0.0f) {
        (key == "box" ? scene.boxes : scene.walls).push_back({{f[0], f[1], f[2]}, {f[3], f[4], f[5]}});
        return true;
    }
    if (key == "object" && w.size() == 8 && !CameraNamed(scene, w[1]) && CameraNumbers(w, 2, 6, f)) {
        scene.objects.push_back({w[1], {f[0], f[1], f[2]}, {f[3], f[4], f[5]}, false});
        return true;
    }
    // Only one vehicle line is accepted, since the first one fills tracePath.
    if (key == "vehicle" && w.size() == 3 && !CameraNamed(scene, w[1]) && scene.tracePath.empty()) {
        scene.objects.push_back({w[1], {}, {}, true});
        scene.tracePath = w[2];
        return true;
    }
    if (key == "param" && w.size() == 3 && CameraNumbers(w, 1, 2, f) && CameraWhole(f[0], 0.0f, 676.0f)) {
        scene.params.push_back({static_cast<int32_t>(f[0]), f[1]});
        return true;
    }
    // The time goes to f[0] and the code to f[1], because the word "command" stands between them.
    if (key == "at" && w.size() >= 4 && w[2] == "command" && CameraNumbers(w, 1, 1, f) && f[0] >= 0.0f &&
        CameraNumbers(w, 3, 1, f + 1) && CameraWhole(f[1], 0.0f, kCameraMaxCode)) {
        CameraScene::Timed t;
        t.time = f[0];
        t.code = static_cast<int32_t>(f[1]);
        if (!CameraReadFields(w, 4, scene, t, bad))
            return false;
        scene.timed.push_back(t);
        return true;
    }
    return false;
}

} // namespace

bool CameraScene::Parse(std::string_view text, CameraScene& out, std::string& error)
{
    CameraScene scene;
    std::istringstream in{std::string(text)};
    int32_t number = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank and comment lines count too, so the number in an error matches the line in the
        // text.
        ++number;
        const std::vector<std::string> words = CameraWords(line);
        if (words.empty())
            continue;
        std::string bad;
        if (!CameraReadLine(words, scene, bad)) {
            error = ">? line " + std::to_string(number) + ": not understood: " + bad;
            return false;
        }
    }
    // The run issues commands with a cursor that only moves forward, so they must be sorted.
    // Stability keeps commands with equal times in file order.
    std::stable_sort(scene.timed.begin(), scene.timed.end(),
                     [](const Timed& a, const Timed& b) { return a.time < b.time; });
    // The text holds only the trace's path, so rows already loaded into the output are carried
    // over instead of being lost in the move.
    scene.trace = out.trace;
    out = std::move(scene);
    return true;
}

bool CameraScene::ParseTrace(std::string_view csv, CameraScene& out, std::string& error)
{
    std::istringstream in{std::string(csv)};
    std::string line;
    // Only the start of the header is compared, so further columns may follow.
    if (!std::getline(in, line) || line.rfind("frame,time,vehicle,px,py,pz", 0) != 0) {
        error = ">? drive trace: the header is not a drive trace's";
        return false;
    }
    std::vector<TracePoint> trace;
    std::string first;
    for (int32_t number = 2; std::getline(in, line) && trace.size() < kCameraMaxTraceRows; ++number) {
        if (line.empty())
            continue;
        const std::vector<std::string> cells = CameraWords(line, ',');
        float f[4];
        if (cells.size() < 6 || !CameraNumber(cells[1], f[0]) || !CameraNumber(cells[3], f[1]) || !CameraNumber(cells[4], f[2]) ||
            !CameraNumber(cells[5], f[3])) {
            error = ">? drive trace row " + std::to_string(number) + ": not understood";
            return false;
        }
        // Rows with fewer than ten cells keep these values as their orientation; otherwise cells 6
        // to 9 replace them.
        float q[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        for (int k = 0; k < 4 && cells.size() >= 10; ++k)
            if (!CameraNumber(cells[6 + static_cast<size_t>(k)], q[k])) {
                error = ">? drive trace row " + std::to_string(number) + ": not understood";
                return false;
            }
        if (first.empty())
            first = cells[2];
        // Rows of other vehicles are checked like the rest but not stored, so a bad row of any
        // vehicle fails the whole trace.
        if (cells[2] == first)
            trace.push_back({f[0], {f[1], f[2], f[3]}, Quat(q[0], q[1], q[2], q[3])});
    }
    out.trace = std::move(trace);
    return true;
}
