#include "engine/render/VertexCacheOptimizer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include <emmintrin.h>

namespace {

constexpr int32_t kCacheSize = 32;
constexpr float kLastTriangleScore = 0.75f;
constexpr float kCacheDecayPower = 1.5f;
constexpr float kValenceBoostScale = 2.0f;
constexpr float kValenceBoostPower = 0.5f;

// Scores by cache position and by remaining triangle count, computed once.
struct ScoreTables {
    float cache[kCacheSize];
    float valence[64];
    /// A vertex's whole score by cache position + 1 (0: not cached) and remaining count below 64.
    float combined[kCacheSize + 1][64];

    ScoreTables()
    {
        for (int32_t i = 0; i < kCacheSize; ++i) {
            const float scaler = 1.0f / (kCacheSize - 3);
            // The triangle just drawn: no gain from its three vertices again.
            cache[i] = i < 3 ? kLastTriangleScore
                             : std::pow(1.0f - static_cast<float>(i - 3) * scaler, kCacheDecayPower);
        }
        for (int32_t i = 0; i < 64; ++i)
            valence[i] = i == 0 ? 0.0f : kValenceBoostScale * std::pow(static_cast<float>(i), -kValenceBoostPower);
        for (int32_t p = 0; p <= kCacheSize; ++p)
            for (int32_t i = 0; i < 64; ++i)
                combined[p][i] = i == 0 ? -1.0f : (p > 0 ? cache[p - 1] : 0.0f) + valence[i];
    }
};

// The tables are the same for every mesh: built once, on first use (thread-safe).
const ScoreTables& Tables()
{
    static const ScoreTables tables;
    return tables;
}

float VertexScore(const ScoreTables& tables, int32_t cachePosition, int32_t remainingTriangles)
{
    if (remainingTriangles < 64)
        return tables.combined[cachePosition + 1][remainingTriangles];
    const float cached = cachePosition >= 0 ? tables.cache[cachePosition] : 0.0f;
    return cached + kValenceBoostScale * std::pow(static_cast<float>(remainingTriangles), -kValenceBoostPower);
}

// No cache position is kept: a cached vertex's is its place in the cache, which the rescoring walks.
struct VertexState {
    int32_t remaining = 0;
    float score = 0.0f;
    int32_t firstTriangle = 0;   // into the adjacency array
};

// Whether entry i of a cache repeats an earlier one: only its first three, a degenerate
// triangle's, can.
bool RepeatsAnEarlierEntry(const uint16_t* entries, int32_t i)
{
    return i < 3 && ((i > 0 && entries[i] == entries[0]) || (i > 1 && entries[i] == entries[1]));
}

class FaceOrderer {
public:
    FaceOrderer(const uint16_t* facesIn, int32_t faceCountIn, int32_t vertexCountIn)
        : faces(facesIn), faceCount(faceCountIn), vertices(static_cast<size_t>(vertexCountIn)),
          triangleScore(static_cast<size_t>(faceCountIn), 0.0f), emitted(static_cast<size_t>(faceCountIn), 0)
    {
        BuildAdjacency();
    }

    void Run(uint32_t* remap)
    {
        int32_t best = BestRemaining();
        for (int32_t out = 0; out < faceCount; ++out) {
            if (best < 0)
                best = BestRemaining();
            remap[out] = static_cast<uint32_t>(best);
            Emit(best);
            best = BestInCache();
        }
    }

private:
    void BuildAdjacency()
    {
        for (int32_t f = 0; f < faceCount * 3; ++f)
            ++vertices[faces[f]].remaining;
        int32_t offset = 0;
        for (VertexState& v : vertices) {
            v.firstTriangle = offset;
            offset += v.remaining;
            v.score = VertexScore(tables, -1, v.remaining);
        }
        adjacency.assign(static_cast<size_t>(offset), 0);
        nearCache.resize(adjacency.size());
        std::vector<int32_t> filled(vertices.size(), 0);
        for (int32_t t = 0; t < faceCount; ++t)
            for (int32_t k = 0; k < 3; ++k) {
                VertexState& v = vertices[faces[t * 3 + k]];
                adjacency[static_cast<size_t>(v.firstTriangle + filled[faces[t * 3 + k]]++)] = t;
            }
        for (int32_t t = 0; t < faceCount; ++t)
            triangleScore[static_cast<size_t>(t)] = ScoreOf(t);
    }

    float ScoreOf(int32_t t) const
    {
        return vertices[faces[t * 3]].score + vertices[faces[t * 3 + 1]].score + vertices[faces[t * 3 + 2]].score;
    }

    int32_t BestRemaining()
    {
        for (; scanStart < faceCount; ++scanStart)
            if (!emitted[static_cast<size_t>(scanStart)])
                break;
        int32_t best = -1;
        for (int32_t t = scanStart; t < faceCount; ++t)
            if (!emitted[static_cast<size_t>(t)] && (best < 0 || triangleScore[static_cast<size_t>(t)] > triangleScore[static_cast<size_t>(best)]))
                best = t;
        return best;
    }

    // The best triangle among those touching a cached vertex, the first of equal ones in cache
    // order; -1 when none is left.
    int32_t BestInCache() const
    {
        int32_t best = -1;
        float bestScore = -1.0f;
        const float* scores = triangleScore.data();
        for (size_t i = 0; i < nearCount; ++i) {
            const int32_t t = nearCache[i];
            if (scores[t] > bestScore) {
                bestScore = scores[t];
                best = t;
            }
        }
        return best;
    }

    void Emit(int32_t t)
    {
        emitted[static_cast<size_t>(t)] = 1;
        // The new cache is built in the spare array: the triangle's vertices, then the old cache's
        // others in order, each once (only a cache's first three entries, a degenerate triangle's,
        // can repeat a vertex). A vertex's place is its index; those beyond the cache's size leave
        // it, and stay listed after it. The old cache is copied whole and the entries it drops are
        // closed up, highest first: there are at most five, where a test per entry would be
        // mispredicted at nearly every triangle.
        const uint16_t a = faces[t * 3];
        const uint16_t b = faces[t * 3 + 1];
        const uint16_t c = faces[t * 3 + 2];
        for (const uint16_t vertex : {a, b, c})
            RemoveAdjacent(vertices[vertex], t);
        uint16_t* next = spare;
        next[0] = a;
        next[1] = b;
        next[2] = c;
        std::memcpy(next + 3, cache, kCacheSize * sizeof(uint16_t));
        const uint32_t held = static_cast<uint32_t>((uint64_t{1} << cacheSize) - 1);
        const uint32_t repeats =
            uint32_t{RepeatsAnEarlierEntry(cache, 1)} << 1 | uint32_t{RepeatsAnEarlierEntry(cache, 2)} << 2;
        uint32_t dropped = (EntriesNaming(cache, a, b, c) | repeats) & held;
        // Only the triangle's vertices lose a triangle, so the others keep the old cache's word on
        // whether they have any left.
        uint32_t keptLive = cacheLive & ~dropped;
        int32_t nextSize = 3 + cacheSize;
        while (dropped != 0) {
            const int32_t place = static_cast<int32_t>(std::bit_width(dropped)) - 1;
            dropped &= ~(uint32_t{1} << place);
            std::memmove(next + 3 + place, next + 4 + place, (kCacheSize - 1) * sizeof(uint16_t));
            const uint32_t below = (uint32_t{1} << place) - 1;
            keptLive = (keptLive & below) | ((keptLive >> 1) & ~below);
            --nextSize;
        }
        // Bits from kCacheSize up are the evicted entries'. A repeated entry has none: its vertex is
        // rescored and its triangles listed once, which keeps the list within the adjacency's size
        // and finds the same best, as a repeat only meets equal scores again.
        uint64_t live = uint64_t{keptLive} << 3;
        for (int32_t i = 0; i < 3; ++i)
            if (vertices[next[i]].remaining > 0 && !RepeatsAnEarlierEntry(next, i))
                live |= uint64_t{1} << i;
        std::swap(cache, spare);
        cacheSize = std::min(nextSize, kCacheSize);
        cacheLive = static_cast<uint32_t>(live);
        RescoreAround(live);
    }

    // Bit i set when entry i among a cache's first kCacheSize names a, b or c.
    static uint32_t EntriesNaming(const uint16_t* entries, uint16_t a, uint16_t b, uint16_t c)
    {
        const __m128i wantA = _mm_set1_epi16(static_cast<int16_t>(a));
        const __m128i wantB = _mm_set1_epi16(static_cast<int16_t>(b));
        const __m128i wantC = _mm_set1_epi16(static_cast<int16_t>(c));
        __m128i naming[kCacheSize / 8];
        for (int32_t i = 0; i < kCacheSize / 8; ++i) {
            const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(entries + 8 * i));
            naming[i] = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(e, wantA), _mm_cmpeq_epi16(e, wantB)),
                                     _mm_cmpeq_epi16(e, wantC));
        }
        static_assert(kCacheSize == 32, "two masks of sixteen entries");
        const auto low = static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(naming[0], naming[1])));
        const auto high = static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(naming[2], naming[3])));
        return low | high << 16;
    }

    void RemoveAdjacent(VertexState& v, int32_t t)
    {
        int32_t* first = &adjacency[static_cast<size_t>(v.firstTriangle)];
        for (int32_t i = 0; i < v.remaining; ++i)
            if (first[i] == t) {
                first[i] = first[v.remaining - 1];
                --v.remaining;
                return;
            }
    }

    // Rescoring the vertices of the new cache that have triangles left and of the evicted ones
    // (listed after it, in the old cache's order), then their triangles; live has a bit for each
    // such place, one for each vertex. The cached vertices' triangles are listed as they are walked,
    // so that the search for the best reads one flat list rather than a short list per vertex.
    void RescoreAround(uint64_t live)
    {
        int32_t* listed = nearCache.data();
        size_t listedCount = 0;
        // A degenerate triangle's repeated vertex is scored at its first place rather than its last:
        // the three first places score the same.
        for (auto inCache = static_cast<uint32_t>(live); inCache != 0; inCache &= inCache - 1) {
            const int32_t place = std::countr_zero(inCache);
            listedCount += Rescore(cache[place], place, listed + listedCount);
        }
        for (auto evicted = static_cast<uint32_t>(live >> kCacheSize); evicted != 0; evicted &= evicted - 1)
            Rescore(cache[kCacheSize + std::countr_zero(evicted)], -1, nullptr);
        nearCount = listedCount;
    }

    // Scores a vertex with triangles left at a cache position (-1: out of the cache) and moves its
    // triangles' scores by the change; lists them when listed is given, and returns how many.
    size_t Rescore(uint16_t vertex, int32_t cachePosition, int32_t* listed)
    {
        VertexState& v = vertices[vertex];
        const int32_t remaining = v.remaining;
        const float score = VertexScore(tables, cachePosition, remaining);
        // A zero delta leaves every score as it was (they are all positive); walking anyway is
        // cheaper than a branch that the processor cannot guess.
        const float delta = score - v.score;
        v.score = score;
        const int32_t* adjacent = adjacency.data() + v.firstTriangle;
        float* scores = triangleScore.data();
        if (listed != nullptr) {
            for (int32_t i = 0; i < remaining; ++i) {
                const int32_t triangle = adjacent[i];
                scores[triangle] += delta;
                listed[i] = triangle;
            }
            return static_cast<size_t>(remaining);
        }
        for (int32_t i = 0; i < remaining; ++i)
            scores[adjacent[i]] += delta;
        return 0;
    }

    const uint16_t* faces;
    int32_t faceCount;
    int32_t scanStart = 0;
    std::vector<VertexState> vertices;
    std::vector<int32_t> adjacency;
    std::vector<int32_t> nearCache; ///< the triangles of the cached vertices, in cache order
    size_t nearCount = 0;
    std::vector<float> triangleScore;
    std::vector<uint8_t> emitted;   // bytes, not bits: read on every scan
    // The cache and the one being built, swapped after each triangle: kCacheSize + 3 entries each,
    // and room for closing up a copy of a whole cache placed after three entries.
    uint16_t cacheArrays[2][2 * kCacheSize + 3] = {};
    uint16_t* cache = cacheArrays[0];
    uint16_t* spare = cacheArrays[1];
    uint32_t cacheLive = 0; ///< bit i: entry i's vertex has triangles left (0 for a repeated entry)
    int32_t cacheSize = 0;
    const ScoreTables& tables = Tables();
};

// Faces naming a vertex beyond vertexCount cannot be ordered against it: such input keeps the
// identity order.
bool FacesInRange(const uint16_t* faces, int32_t faceCount, int32_t vertexCount)
{
    for (int32_t i = 0; i < faceCount * 3; ++i)
        if (faces[i] >= vertexCount)
            return false;
    return true;
}

} // namespace

void ComputeFaceOrder(const uint16_t* faces, int32_t faceCount, int32_t vertexCount, uint32_t* remap)
{
    if (faceCount <= 0)
        return;
    if (vertexCount <= 0 || !FacesInRange(faces, faceCount, vertexCount)) {
        for (int32_t i = 0; i < faceCount; ++i)
            remap[i] = static_cast<uint32_t>(i);
        return;
    }
    FaceOrderer(faces, faceCount, vertexCount).Run(remap);
}

void ComputeVertexOrder(const uint16_t* faces, int32_t faceCount, int32_t vertexCount, uint32_t* remap)
{
    if (vertexCount <= 0)
        return;
    std::vector<bool> placed(static_cast<size_t>(vertexCount), false);
    int32_t next = 0;
    for (int32_t i = 0; i < faceCount * 3; ++i) {
        const uint16_t vertex = faces[i];
        if (vertex < vertexCount && !placed[vertex]) {
            placed[vertex] = true;
            remap[next++] = vertex;
        }
    }
    for (int32_t v = 0; v < vertexCount; ++v)
        if (!placed[static_cast<size_t>(v)])
            remap[next++] = static_cast<uint32_t>(v);
}

float CacheMissRatio(const uint16_t* faces, int32_t faceCount, int32_t vertexCount, int32_t cacheSize)
{
    if (faceCount <= 0)
        return 0.0f;
    std::vector<int64_t> loadedAt(static_cast<size_t>(std::max(vertexCount, 1)), -1);
    int64_t misses = 0;
    for (int32_t i = 0; i < faceCount * 3; ++i) {
        const uint16_t vertex = faces[i];
        if (vertex >= vertexCount)
            continue;
        int64_t& at = loadedAt[vertex];
        if (at < 0 || misses - at > cacheSize) {   // a FIFO holds the last cacheSize misses
            at = misses;
            ++misses;
        }
    }
    return static_cast<float>(misses) / static_cast<float>(faceCount);
}
