#include "engine/render/VertexCacheOptimizer.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

// A vertex's cache position is its place in the cache, which the rescoring walks.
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
        // The new cache is built in the spare arrays: the triangle's vertices, then the old cache's
        // others in order, each once (only a cache's first three entries, a degenerate triangle's,
        // can repeat a vertex). A vertex's place is its index (a degenerate triangle's repeated
        // vertex takes its last place); those beyond the cache's size leave it, and stay listed
        // after it. Only the triangle's vertices lose a triangle, so the others keep the old
        // cache's word on whether they have any left.
        uint16_t* next = spare;
        uint8_t* nextLive = spareLive;
        const uint16_t a = faces[t * 3];
        const uint16_t b = faces[t * 3 + 1];
        const uint16_t c = faces[t * 3 + 2];
        for (const uint16_t vertex : {a, b, c})
            RemoveAdjacent(vertices[vertex], t);
        next[0] = a;
        next[1] = b;
        next[2] = c;
        int32_t live = 0;
        for (int32_t i = 0; i < 3; ++i) {
            nextLive[i] = vertices[next[i]].remaining > 0;
            if (nextLive[i] && !RepeatsAnEarlierEntry(next, i))
                livePlaces[live++] = static_cast<uint8_t>(LastPlaceOfFirstEntries(next, i));
        }
        int32_t nextSize = 3;
        const int32_t head = std::min(cacheSize, 3);
        for (int32_t i = 0; i < head; ++i) {
            const uint16_t vertex = cache[i];
            if (vertex != a && vertex != b && vertex != c && !RepeatsAnEarlierEntry(cache, i)) {
                nextLive[nextSize] = cacheLive[i];
                if (cacheLive[i])
                    livePlaces[live++] = static_cast<uint8_t>(nextSize);
                next[nextSize++] = vertex;
            }
        }
        // Without a branch: the triangle's vertices sit anywhere in the cache, so a test that skips
        // them is mispredicted at nearly every triangle. Every entry is written, and kept by moving on.
        for (int32_t i = head; i < cacheSize; ++i) {
            const uint16_t vertex = cache[i];
            const bool kept = (vertex != a) & (vertex != b) & (vertex != c);
            next[nextSize] = vertex;
            nextLive[nextSize] = cacheLive[i];
            livePlaces[live] = static_cast<uint8_t>(nextSize);
            live += kept & cacheLive[i];
            nextSize += kept;
        }
        std::swap(cache, spare);
        std::swap(cacheLive, spareLive);
        cacheSize = std::min(nextSize, kCacheSize);
        RescoreAround(live);
    }

    // The place of a cache's entry i among its first three: the last of the entries naming its vertex.
    static int32_t LastPlaceOfFirstEntries(const uint16_t* entries, int32_t i)
    {
        return entries[2] == entries[i] ? 2 : (entries[1] == entries[i] ? std::max(i, 1) : i);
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
    // (listed after it, in the old cache's order), then their triangles; livePlaces holds their
    // places, each vertex once. The cached vertices' triangles are listed as they are walked, so that
    // the search for the best reads one flat list rather than a short list per vertex.
    void RescoreAround(int32_t liveCount)
    {
        int32_t cached = liveCount;
        while (cached > 0 && livePlaces[cached - 1] >= kCacheSize)
            --cached;
        int32_t* listed = nearCache.data();
        size_t listedCount = 0;
        for (int32_t i = 0; i < cached; ++i) {
            const int32_t place = livePlaces[i];
            listedCount += Rescore(cache[place], place, listed + listedCount);
        }
        for (int32_t i = cached; i < liveCount; ++i)
            Rescore(cache[livePlaces[i]], -1, nullptr);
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
    // The cache and the one being built, swapped after each triangle; kCacheSize + 3 entries each,
    // with whether each entry's vertex has triangles left.
    uint16_t cacheArrays[2][kCacheSize + 3] = {};
    uint16_t* cache = cacheArrays[0];
    uint16_t* spare = cacheArrays[1];
    uint8_t liveArrays[2][kCacheSize + 3] = {};
    uint8_t* cacheLive = liveArrays[0];
    uint8_t* spareLive = liveArrays[1];
    uint8_t livePlaces[kCacheSize + 3] = {}; ///< the places in the new cache that RescoreAround rescores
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
