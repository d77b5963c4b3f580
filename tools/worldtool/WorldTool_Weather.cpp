#include "tools/worldtool/WorldTool.h"

#include "engine/kernel/ParameterStore.h"
#include "game/weather/WeatherManager_G.h"
#include "tools/worldtool/LoadedWorld.h"
#include "tools/worldtool/WorldText.h"
#include "tools/worldtool/WorldToolArgs.h"
#include "tools/worldtool/WorldToolFiles.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <map>
#include <memory>
#include <sstream>

namespace {

/// The entries that a parameter script's "PutParameter" lines set, as the game's table keeps them
/// (8192 entries; an index outside is ignored); every other entry reads 0.
class ScriptParameters : public ParameterStore {
public:
    static constexpr int32_t kEntries = 8192;

    bool Put(int32_t index, uint32_t) override { return index >= 0 && index < kEntries; }
    void Read(int32_t) override {}
    float Get(int32_t index) const override
    {
        const auto found = values.find(index);
        return found != values.end() ? found->second : 0.0f;
    }

    /// Blank lines and "//" comments pass; any other line must be "PutParameter index value".
    /// False with "line N: what" in error, the entries then as they were before the script.
    bool ReadScript(const std::string& text, std::string& error)
    {
        std::map<int32_t, float> read = values;
        std::istringstream lines(text);
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number) {
            std::istringstream words(line);
            std::vector<std::string> w;
            for (std::string word; words >> word && word.rfind("//", 0) != 0;)
                w.push_back(word);
            if (w.empty())
                continue;
            int32_t index = 0;
            float value = 0.0f;
            if (w.size() != 3 || !EqualsAscii(w[0], "PutParameter") || !WorldToolArgs::ReadInt(w[1], index) ||
                !WorldToolArgs::ReadFloat(w[2], value)) {
                error = "line " + std::to_string(number) + ": not a PutParameter line with an index and a value";
                return false;
            }
            if (Put(index, 0))
                read[index] = value;
        }
        values = std::move(read);
        return true;
    }

private:
    static bool EqualsAscii(const std::string& a, const char* b)
    {
        size_t i = 0;
        for (; i < a.size() && b[i] != '\0'; ++i) {
            const char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] + 32) : a[i];
            const char y = b[i] >= 'A' && b[i] <= 'Z' ? char(b[i] + 32) : b[i];
            if (x != y)
                return false;
        }
        return i == a.size() && b[i] == '\0';
    }

    std::map<int32_t, float> values;
};

} // namespace

// The amounts come from the weather manager's own state update at the point, so the tool shows
// what the game computes there; the wind is printed before the gusts, which need the effects clock.
int WorldTool::Weather(const std::vector<std::string>& args)
{
    if (args.size() != 5 && args.size() != 6)
        return Usage();
    Vec3f at;
    if (!WorldToolArgs::ReadFloat(args[2], at.x) || !WorldToolArgs::ReadFloat(args[3], at.y) ||
        !WorldToolArgs::ReadFloat(args[4], at.z))
        return Fail("bad point");
    ScriptParameters parameters;
    std::string error;
    if (args.size() == 6) {
        std::vector<uint8_t> script;
        if (!worldtoolfiles::ReadWhole(args[5], script))
            return Fail("cannot read " + args[5]);
        if (!parameters.ReadScript(std::string(script.begin(), script.end()), error))
            return Fail(args[5] + ": " + error);
    }
    WorldText text;
    if (!ReadWorldText(args[1], text, error))
        return Fail(error);
    WorldToolNodePool nodePool;
    std::vector<std::vector<uint8_t>> images;
    std::unique_ptr<GenWorldTerrain_Z> world;
    if (!LoadWorldOfText(args[1], text, Vec3f(at.x, 0.0f, at.z), images, world, error))
        return Fail(error);
    WeatherManager_G weather;
    weather.UpdateAmounts(world->MainContext(), at, parameters);
    const Vec3f& wind = weather.windWork;
    std::fprintf(out, "cloud %.3f fog %.3f rain %.3f snow %.3f sand %.3f\n", double(weather.GetCloudAmount()),
                 double(weather.GetFogAmount()), double(weather.GetRainAmount()), double(weather.GetSnowAmount()),
                 double(weather.sandAmount));
    std::fprintf(out, "wind %.3f %.3f %.3f strength %.3f base %.3f\n", double(wind.x), double(wind.y), double(wind.z),
                 double(wind.Length()), double(weather.baseWindStrength));
    return 0;
}
