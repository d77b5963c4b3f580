/*
 * Turns path chains, and one cursor's view of its chain, into lines of text. PathChainsText only
 * reads the manager, while PathCursorPointText first moves the cursor and then reports the place
 * it reached, so a call to it changes what a later dump shows. Both build their lines through
 * Append, pass their floats through D and name a block by its count from the chain's head.
 */
#include "game/ai/PathChainReport.h"

#include "game/ai/IAPathBlockManager.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace {

// What the AI drivers look ahead: 200 units, points 10 apart, at most 100.
constexpr float kAheadDistance = 200.0f;
constexpr float kAheadStep = 10.0f;
constexpr int32_t kAheadPoints = 100;

[[gnu::format(printf, 2, 3)]] void Append(std::string& text, const char* format, ...)
{
    // A piece longer than 511 characters is cut off here. The path ahead is not bound by this,
    // because its points are appended one at a time.
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    text += line;
}

/// A value for the text: a rounding error around 0 prints as 0, never as "-0.00".
double D(float v)
{
    // The limit is half of the last place at two decimals: -0.004 becomes 0, while -0.006 stays
    // and prints as -0.01.
    return std::fabs(v) < 0.005f ? 0.0 : static_cast<double>(v);
}

// Follows the links from the head, which is block 0. A null block, or one that is not in this
// chain, gives -1.
int32_t BlockNumber(const PathChain& chain, const IAPathBlock* block)
{
    int32_t n = 0;
    for (const IAPathBlock* b = chain.head; b != nullptr; b = b->next, ++n) {
        if (b == block)
            return n;
    }
    return -1;
}

int32_t CheckpointIndex(const IAPathBlock& block)
{
    // The kind is tested first because the cast is valid only for a checkpoint block.
    return block.kind == IAPathBlock::kCheckpoint ? static_cast<const IAPathBlockCheckpoint&>(block).checkpointIndex
                                                  : -1;
}

} // namespace

std::string PathChainsText(const IAPathBlockManager& manager)
{
    std::string text;
    const std::vector<PathChain>& chains = manager.Chains();
    Append(text, "path chains %d\n", static_cast<int32_t>(chains.size()));
    for (size_t i = 0; i < chains.size(); ++i) {
        const PathChain& chain = chains[i];
        // Chains without cursors are skipped but keep their index, so the printed numbers can have
        // gaps and the count in the first line includes them.
        if (chain.cursorCount == 0)
            continue;
        int32_t blocks = 0;
        for (const IAPathBlock* b = chain.head; b != nullptr; b = b->next)
            ++blocks;
        const PathChainOptions& o = chain.options;
        Append(text, "chain %d request %d straight-gaps %d weights %.3f %.3f profile %d %d cursors %d blocks %d\n",
               static_cast<int32_t>(i), chain.routeRequest, o.straightGaps, D(o.gridWeightA), D(o.gridWeightB),
               o.profileRow, o.profileColumn, chain.cursorCount, blocks);
        for (uint32_t slot = 0; slot < chain.cursors.GetCount(); ++slot) {
            const PathCursor* cursor = chain.cursors[slot];
            if (cursor == nullptr)
                continue;
            const PathBlockPosition& at = cursor->position;
            // The id joins chain index and slot: if kMaxChains were 16, chain 3 with slot 2 would
            // print 35.
            Append(text, "  cursor %u id %d block %d position %.2f %.2f widths %.2f %.2f last-checkpoint %d\n", slot,
                   static_cast<int32_t>(i) + IAPathBlockManager::kMaxChains * static_cast<int32_t>(slot),
                   BlockNumber(chain, at.block), D(at.position.x), D(at.position.y), D(at.widths[0]),
                   D(at.widths[1]), cursor->lastCheckpoint);
        }
        int32_t n = 0;
        for (const IAPathBlock* b = chain.head; b != nullptr; b = b->next, ++n)
            Append(text, "  block %d %s start %.2f %.2f end %.2f %.2f width %.2f checkpoint %d\n", n, b->KindName(),
                   D(b->start.x), D(b->start.y), D(b->end.x), D(b->end.y), D(b->width), CheckpointIndex(*b));
    }
    return text;
}

std::string PathCursorPointText(IAPathBlockManager& manager, int32_t id, const Vec2f& point, float travel)
{
    std::string text;
    manager.MoveCursor(id, point, travel);
    const PathCursor* cursor = manager.CursorOf(id);
    if (cursor == nullptr || cursor->position.block == nullptr) {
        Append(text, "point %.2f %.2f no block\n", D(point.x), D(point.y));
        return text;
    }
    // Masking takes the chain index back out of the id, which works only while kMaxChains is a
    // power of two.
    const PathChain& chain = manager.Chains()[static_cast<size_t>(id & (IAPathBlockManager::kMaxChains - 1))];
    const PathBlockPosition& at = cursor->position;
    Append(text, "point %.2f %.2f block %d %s position %.2f %.2f widths %.2f %.2f remaining %.2f\n", D(point.x),
           D(point.y), BlockNumber(chain, at.block), at.block->KindName(), D(at.position.x), D(at.position.y),
           D(at.widths[0]), D(at.widths[1]), D(manager.GetRemainingDistance(id, &point, true)));
    Vec2f points[kAheadPoints];
    float widths[kAheadPoints][2];
    const int32_t count = manager.GetPathAhead(id, kAheadDistance, kAheadStep, points, widths, kAheadPoints, false);
    Append(text, "ahead %d", count);
    for (int32_t i = 0; i < count; ++i)
        Append(text, " %.1f,%.1f", D(points[i].x), D(points[i].y));
    text += "\n";
    return text;
}
