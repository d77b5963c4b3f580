/*
 * Sets up, resets and frees the noise generators and caches of a context's ground and decor
 * sources, and reads colour lines into the colour table. Start binds the context and leaves a
 * marked-empty cell cache, default colours and no rule cache; the rule cache appears only when
 * ResetCaches runs with the context's cache switch on. In both caches a record counts as empty
 * through marker values in its first two words.
 */
#include "worldgen/terrain/DecorObjectParameters.h"

#include "engine/io/LineReader.h"
#include "worldgen/terrain/GenWorldContext.h"

#include <algorithm>
#include <cstring>

namespace {

// Settings of the block's generators: octaves, wavelength, seed, low, high, gain.
struct NoiseSetting {
    int32_t octaves;
    float wavelength;
    float seed;
    float low;
    float high;
    float gain;
};

// Row k configures noise[k], so moving a row hands its seed and wavelength to another generator.
constexpr NoiseSetting kBlockNoise[DecorObjectParameters::kNoiseCount] = {
    {2, 6.13931f, 39.37579f, 0.3f, 0.5f, 0.5f},      {2, 200.0f, 27.173193f, 0.3f, 0.3f, 5.0f},
    {1, 10.0f, 35.173195f, 0.3f, 0.3f, 5.0f},        {2, 4.0f, 35.173195f, 0.3f, 0.3f, 5.0f},
    {1, 10.0f, 25.1487f, 0.3f, 0.3f, 5.0f},          {4, 50.0f, 29.409878f, 0.3f, 0.3f, 5.0f},
    {2, 30.0f, 43.129738f, 0.6f, 0.6f, 0.5f},        {3, 100.0f, 40.929737f, 0.6f, 0.6f, 0.5f},
    {4, 3000.0f, 9.647993f, 0.025f, 0.15f, 0.5f},    {1, 100.0f, 67.34963f, 0.3f, 0.3f, 5.0f},
    {1, 100.0f, 65.14525f, 0.3f, 0.3f, 5.0f},        {1, 100.0f, 42.40747f, 0.3f, 0.3f, 5.0f},
    {1, 100.0f, 52.4889f, 0.3f, 0.3f, 5.0f},         {3, 500.0f, 43.154682f, 0.025f, 0.15f, 0.5f},
    {5, 20000.0f, 44.68557f, 0.025f, 0.15f, 0.5f},   {6, 20333.0f, 93.12357f, 0.025f, 0.15f, 0.5f},
    {3, 100.0f, 17.975342f, 0.025f, 0.15f, 0.5f},    {2, 0.66f, 53.129738f, 0.6f, 0.6f, 0.5f},
    {2, 10.0f, 33.129738f, 0.6f, 0.6f, 0.5f},        {1, 3.0f, 41.129738f, 0.6f, 0.6f, 0.5f},
    {5, 5000.0f, 41.121235f, 0.025f, 0.15f, 0.5f},
};

} // namespace

DecorObjectParameters::DecorObjectParameters()
{
    // These two arrays have no initialiser in the class, and SetDefaults does not write them, so
    // their values come from here alone.
    std::fill(std::begin(layerSettingsA), std::end(layerSettingsA), 1.0f);
    std::fill(std::begin(layerSettingsB), std::end(layerSettingsB), 1.0f);
}

DecorObjectParameters::~DecorObjectParameters() { Release(); }

void DecorObjectParameters::Start(GenWorldContext& context)
{
    owner = &context;
    ruleCache.reset();
    cellCache.reset();
    for (int k = 0; k < kNoiseCount; ++k) {
        const NoiseSetting& s = kBlockNoise[k];
        // Start can run again on a block already started: each generator is released before it is
        // set up anew.
        noise[k].Release();
        noise[k].Setup(context.Permutation().data(), s.octaves, s.wavelength, s.seed, s.low, s.high, s.gain);
    }
    AllocateCellCache();
    SetDefaults();
}

void DecorObjectParameters::AllocateCellCache()
{
    // make_unique zeroes all 1024 × 27 words, so the loop only has to mark the two key words of
    // each record.
    cellCache = std::make_unique<uint32_t[]>(size_t{kCellRecords} * kCellRecordWords);
    for (int r = 0; r < kCellRecords; ++r) {
        cellCache[size_t(r) * kCellRecordWords] = kEmptyCellKey;
        cellCache[size_t(r) * kCellRecordWords + 1] = kEmptyCellKey;
    }
}

void DecorObjectParameters::ResetCaches(const GenWorldContext& context)
{
    AllocateCellCache();
    // A context that keeps its caches small allocates no landscape-rule cache; one it already has
    // stays as it is (Start frees it).
    if (!context.CacheSwitch())
        return;
    // 25600 records of 80 bytes take 2,048,000 bytes, which is why the allocation depends on the
    // switch.
    ruleCache = std::make_unique<uint8_t[]>(size_t{kRuleRecords} * kRuleRecordBytes);
    for (int r = 0; r < kRuleRecords; ++r) {
        const uint32_t keys[2] = {kEmptyRuleKey, kEmptyRuleKey};
        // The cache is raw bytes, so the two keys are copied in rather than assigned through a
        // word pointer.
        std::memcpy(ruleCache.get() + size_t(r) * kRuleRecordBytes, keys, sizeof keys);
    }
}

void DecorObjectParameters::Release()
{
    // Also run by the destructor; resetting a cache that was never allocated does nothing.
    cellCache.reset();
    ruleCache.reset();
    for (ValueNoise& generator : noise)
        generator.Release();
}

bool DecorObjectParameters::ReadColourLine(const char* key, const char*& cursor, DecorObjectParameters& block,
                                           int index)
{
    // Works on a copy, so a line that does not match leaves the caller's cursor where it was.
    const char* text = cursor;
    // The terminating zero is tested before the key, so a text shorter than 16 characters ends the
    // comparison at its end.
    for (int i = 0; i < kKeyLength; ++i) {
        if (text[i] == '\0' || text[i] != key[i])
            return false;
    }
    text += kKeyLength;
    // A line that ends right after its key keeps its cursor on the terminating zero.
    for (int i = kKeyLength; i < kKeyAndSeparators && *text; ++i)
        ++text;
    Colour& colour = block.colours[index];
    // Each call moves text past the number it read, so the three reads must stay separate
    // statements in R, G, B order.
    const float r = ReadDecimal(text);
    const float g = ReadDecimal(text);
    const float b = ReadDecimal(text);
    // 255 becomes 1.0 and 51 becomes 0.2. Alpha is left out on purpose of the format, which has
    // three numbers.
    colour.r = r * (1.0f / 255.0f);
    colour.g = g * (1.0f / 255.0f);
    colour.b = b * (1.0f / 255.0f);
    cursor = text;
    return true;
}
