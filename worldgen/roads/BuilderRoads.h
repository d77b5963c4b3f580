#pragma once

#include "engine/maths/ScalarMath.h"
#include "engine/maths/Vec2f.h"
#include "worldgen/roads/RoadCellIndex.h"
#include "worldgen/roads/RoadOpenList.h"
#include "worldgen/roads/RoadReachFlood.h"
#include "worldgen/roads/RoadSample.h"
#include "worldgen/roads/RoadSampleMemo.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

class StockData;
class StockLakes;
class StockRoads;

/// A segment that draws roads towards it or pushes them away: within distance d < radius a
/// sample's weight is multiplied by base + slope x d. World units.
struct RoadInfluenceSegment {
    float x0 = 0.0f;
    float z0 = 0.0f;
    float x1 = 0.0f;
    float z1 = 0.0f;
    float base = 1.0f;
    float slope = 0.0f;
    float radius = 0.0f;
};

/// A rectangle of cells, both bounds included; the default holds the whole int16 grid.
struct CellRect {
    int32_t x0 = -32768;
    int32_t x1 = 32767;
    int32_t z0 = -32768;
    int32_t z1 = 32767;

    bool Meets(const CellRect& other) const
    {
        return x0 <= other.x1 && other.x0 <= x1 && z0 <= other.z1 && other.z0 <= z1;
    }
    CellRect Grown(int32_t r) const { return {x0 - r, x1 + r, z0 - r, z1 + r}; }
};

/// The road builder's working state: a grid of 30-unit cells laid over the terrain, marks that
/// block cells or make them alternative starts and goals, a table of cost noise, up to 16
/// influence segments, and the least-cost search that finds a cell path between two world points.
/// Cells are int16 grid coordinates (world = cell x 30); marks and search nodes are kept by cell in
/// two paged maps over the whole grid (RoadCellIndex), which cost only the pages a road touches.
///
/// The caller clears the marks, resets the influence count and sets the noise before each road,
/// and clears the marks afterwards. One thread at a time; it holds no lock. The roads, lakes and
/// box stores it reads are the caller's and must outlive it.
class BuilderRoads {
public:
    static constexpr uint8_t MARK_BLOCKED = 1;   ///< the cell is never entered
    static constexpr uint8_t MARK_SOURCE = 2;    ///< entering the cell starts the path afresh there
    static constexpr uint8_t MARK_TARGET = 3;    ///< entering the cell reaches a goal
    static constexpr uint8_t MARK_NEUTRAL = 4;   ///< treated as unmarked
    /// The region fill kinds of FloodMarkRegion.
    static constexpr uint8_t MARK_REGION = 5;
    static constexpr uint8_t MARK_REGION_INNER = 6;
    static constexpr uint8_t MARK_REGION_BORDER = 7;
    /// Kinds run up to this; MarkCell refuses a higher one.
    static constexpr uint8_t kLastMarkKind = 15;

    /// The eight grid steps in direction-code order (code = 2 x index); written twice, so that a
    /// code up to 20 (a turn from code 14) reads its step without a modulo.
    static constexpr int32_t kGridSteps[16][2] = {
        {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1},
        {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1},
    };
    /// Whether a cell lies on the int16 grid.
    static bool OnGrid(int32_t x, int32_t z) { return x >= -32768 && x <= 32767 && z >= -32768 && z <= 32767; }

    static constexpr float kCellSize = 30.0f;
    static constexpr float kInverseCellSize = 0.033333335f;
    static constexpr int32_t kNoiseSide = 512;
    static constexpr int32_t kMaxInfluence = 16;
    /// Points of the work buffers that the road builders hand to FindPath and the shaping steps.
    static constexpr int32_t kPathCapacity = 65536;
    /// The seed of the cost-noise table's own generator.
    static constexpr uint32_t kNoiseSeed = 0xEDCB678Au;
    /// Cells one search may open before it gives up: a goal that cannot be reached would otherwise
    /// have the search cover the whole int16 grid.
    static constexpr int32_t kMaxSearchNodes = 8000000;
    /// Tries of FindEscapePoint's spiral before it gives up.
    static constexpr int32_t kMaxEscapeTries = 1000;

    /// Clears both bucket tables, sets noise scale 0.25 and amplitude 5, no influence, no stores,
    /// and builds the cost-noise table, or shares noiseFrom's when given: the same table, built
    /// once and read by every builder from the same memory.
    explicit BuilderRoads(const BuilderRoads* noiseFrom = nullptr);
    ~BuilderRoads();
    BuilderRoads(const BuilderRoads&) = delete;
    BuilderRoads& operator=(const BuilderRoads&) = delete;

    /// Binds the store that finished roads go to, and the lakes that keep roads out (null for
    /// none; use lakes follows). The builder becomes active.
    void Bind(StockRoads* roadStore, const StockLakes* lakeStore);

    /// Cell of a world coordinate: floor(v / 30), raised by one when the product rounds below,
    /// held to the int16 grid (a coordinate that is not finite gives cell 0).
    static int32_t CellIndex(float v);

    // Marks.
    void ClearMarks();
    /// Adds a mark of kind to the cell unless it carries one already: that one then becomes the
    /// cell's latest mark again. True when a mark was added.
    bool MarkCell(uint8_t kind, int32_t x, int32_t z);
    /// Whether the cell carries a mark of exactly that kind.
    bool HasMark(uint8_t kind, int32_t x, int32_t z) const;
    /// The cell's latest mark (the one the search obeys), 0 for none.
    uint8_t CellMark(int32_t x, int32_t z) const;
    /// The latest marks of the eight cells about (x, z), in kGridSteps' order (0 for a cell off the
    /// grid): what CellMark reads there, worked out from the kept lines without laying them.
    void NeighbourMarks(int32_t x, int32_t z, uint8_t (&marks)[8]) const;
    /// The marks held: one per kind and cell.
    int32_t MarkCount() const;
    /// From now until ClearMarks, when no mark is held yet: the lines and polylines marked
    /// (MarkLine, MarkPolyline, BlockLine, BlockCorridor) are kept and laid on each square of
    /// 16 x 16 cells only when a cell of it is first read, which spares a search the marks of the
    /// cells it never looks at. Reads see what marking at once would have left; any other mark,
    /// or a line after a square was read, lays them all first.
    void DeferMarks();
    /// Whether a cell whose latest mark is of this kind is a goal to the search.
    static bool IsGoalKind(uint8_t kind)
    {
        return kind != 0 && kind != MARK_BLOCKED && kind != MARK_SOURCE && kind != MARK_NEUTRAL;
    }
    struct MarkedCell {
        int16_t x = 0;
        int16_t z = 0;
    };
    /// Every cell given a goal kind since the last ClearMarks, some more than once: the cells
    /// whose latest mark makes them goals are among them.
    const std::vector<MarkedCell>& GoalMarkedCells() const { return goalMarkedCells; }
    /// MarkCell on the (2r + 1) x (2r + 1) square centred on the cell.
    void MarkSquare(uint8_t kind, int32_t x, int32_t z, int32_t r);
    /// The cell line from (x0, z0) to (x1, z1) with no diagonal gaps, each cell by MarkSquare.
    void MarkLine(uint8_t kind, int32_t x0, int32_t z0, int32_t x1, int32_t z1, int32_t r);
    /// Blocks the cell line between two world points.
    void BlockLine(float x0, float z0, float x1, float z1);
    /// Blocks the outline of the quadrilateral around the segment P0-P1: half-widths w0 at P0 and
    /// w1 at P1, extended by ext beyond both ends, so that the search stays inside it.
    void BlockCorridor(float w0, float w1, float ext, float x0, float z0, float x1, float z1);
    /// The cells of the rectangle that holds BlockCorridor's outline for the same arguments. The
    /// outline is a closed line without diagonal gaps, so a search that starts inside it never
    /// looks at a cell beyond this rectangle.
    static CellRect CorridorCells(float w0, float w1, float ext, float x0, float z0, float x1, float z1);
    /// Marks land only on cells inside clip from now on (MarkCell and FloodMarkRegion excepted):
    /// a caller that knows the search will not look beyond it spares itself the rest.
    void SetMarkClip(const CellRect& clip) { markClip = clip; }
    /// Marks land anywhere again.
    void ClearMarkClip() { markClip = CellRect{}; }
    const CellRect& MarkClip() const { return markClip; }
    /// Marks the cells of n >= 2 world points: each point's cell with cellsOnly, else the cell
    /// lines joining them, r as MarkLine's.
    void MarkPolyline(const Vec2f* points, int32_t n, uint8_t kind, bool cellsOnly, int32_t r);
    /// MarkPolyline's lines (cellsOnly off) through count cells given as x, z pairs, for a caller
    /// that has the cells of its points already.
    void MarkCellPolyline(uint8_t kind, const int32_t* cells, int32_t count, int32_t r);
    /// MarkPolyline over count points of a stored road from point first on (at most 10,000).
    void MarkRoad(int32_t road, int32_t first, int32_t count, uint8_t kind, bool cellsOnly, int32_t r);
    /// Fills the border of a kind-5 area with kind-7 marks, from the cell on.
    void FloodMarkRegion(int32_t x, int32_t z);

    // Weights.
    /// Appends an influence segment; false when |strength| < 0.0001 or 16 are there already.
    /// A positive strength draws roads towards the segment, a negative one pushes them away.
    bool AddInfluence(float x0, float z0, float x1, float z1, float strength, float radius);
    void ApplyInfluence(RoadSample& sample) const;
    /// Adds amplitude x the bilinear cost noise at the sample; nothing when amplitude <= 0.
    /// Inlined by force: the path relaxation asks it for every point it moves.
    [[gnu::always_inline]] void AddCostNoise(RoadSample& sample) const;
    /// Whether a sample lies in a lake (when use lakes is on) or in a box of box store A or B.
    bool IsKeptOut(const RoadSample& sample) const
    {
        // Inline, as the search asks for every cell it samples, and mostly no store is bound.
        if (useLakes && lakes != nullptr && IsInLake(sample))
            return true;
        return (boxStoreA != nullptr || boxStoreB != nullptr) && IsInBox(sample);
    }
    /// Cost-noise table entry [row][column].
    float NoiseAt(int32_t row, int32_t column) const { return noise[static_cast<size_t>(row * kNoiseSide + column)]; }

    /// The least-cost cell path from (x0, z0) to (x1, z1): the cells' world corner points into
    /// out, the start's chain root first; returns their count, 0 for no path (same cell, nothing
    /// reachable, a search that opened kMaxSearchNodes cells, or a path longer than capacity; the
    /// last two are logged). startDir fixes the first step
    /// and endDir the last (direction codes 0, 2, ..., 14; -1 free). cost must depend on its
    /// arguments alone: the search does not ask it about a step that could not lower a cell's
    /// total even for free.
    int32_t FindPath(Vec2f* out, int32_t capacity, const RoadSampleFunction& sample, RoadCostFunction cost,
                     int32_t startDir, int32_t endDir, float x0, float z0, float x1, float z1);

    /// From now on, the searches that sample with this very function (the same function and data)
    /// keep the sample of each cell corner they read in memo and read it back when a search comes
    /// to the cell again, instead of asking the function: most searches cover cells earlier
    /// searches sampled. The caller vouches that the function answers the same for the same point
    /// until it calls KeepSamplesOf again (an empty function keeps none), and so do the functions
    /// of the other builders it hands the same memo (a fresh one when memo is null): a terrain
    /// that does not change while its roads are built. Only samples of weight 1 returned with
    /// their own point are kept; another answer is asked for each time.
    void KeepSamplesOf(const RoadSampleFunction& sample, std::shared_ptr<RoadSampleMemo> memo = nullptr);
    /// The sample of cell (x, z)'s corner (world x x 30, z x 30) as sample gives it, read from the
    /// kept samples when sample is the one KeepSamplesOf named and the corner was sampled before.
    /// Keeping a sample changes nothing a caller sees, so a reader of the builder may ask it.
    [[gnu::always_inline]] void SampleCorner(const RoadSampleFunction& sample, int32_t x, int32_t z,
                                             RoadSample& out) const;

    /// One of the two buffers of kPathCapacity points (which 0 or 1) that the road builders work
    /// in: made on first use and kept, with whatever the last call left in it, so that a road
    /// costs no fresh megabyte.
    Vec2f* WorkBuffer(int32_t which);

    /// The cells the last FindPath opened (its nodes): the measure of a search's work.
    int32_t SearchedCells() const { return static_cast<int32_t>(nodes.size()); }
    /// The FindPath calls so far that answered no path without searching, because no goal could be
    /// reached from the start (RoadReachFlood): such an answer depends on the marks, the kept-out
    /// cells and the edge cost's refusals alone, not on the weights.
    int64_t RuledOutSearches() const { return ruledOutSearches; }
    /// The reach flood of the last search that had one: what its answer shows beyond that search.
    const RoadReachFlood& ReachFlood() const { return reachFlood; }

    /// Whether a flood from the cell of (x, z) reaches a passable cell farther than radius;
    /// test is asked with (new sample, sample left, 1) and refuses a cell with a negative answer.
    /// False too once the flood has taken kMaxSearchNodes cells.
    bool ProbeEscape(float x, float z, float radius, const RoadSampleFunction& sample, RoadCostFunction test) const;
    /// The point itself, else the first point of a spiral around it from which ProbeEscape
    /// answers true, written back; false (point unchanged) after kMaxEscapeTries tries.
    bool FindEscapePoint(Vec2f& point, float radius, const RoadSampleFunction& sample, RoadCostFunction test) const;

    /// Set to 1 by Bind.
    uint8_t active = 0;
    StockRoads* roads = nullptr;
    /// When false the lake test of IsKeptOut is skipped.
    bool useLakes = false;
    const StockLakes* lakes = nullptr;
    /// Keep-out stores of boxes (int16 items, units of 2.0); no store fills them yet.
    const StockData* boxStoreA = nullptr;
    const StockData* boxStoreB = nullptr;
    /// The callers reset it to 0 before a road.
    int32_t influenceCount = 0;
    RoadInfluenceSegment influences[kMaxInfluence];
    static constexpr float kDefaultNoiseScale = 0.25f;
    static constexpr float kDefaultNoiseAmplitude = 5.0f;
    /// World-to-table scale of the cost noise.
    float noiseScale = kDefaultNoiseScale;
    /// 0 or less switches the noise off.
    float noiseAmplitude = kDefaultNoiseAmplitude;

private:
    /// A search node: 32 bytes on a 32-byte boundary, so that reading one never takes two cache
    /// lines. Its sample lies at its cell's corner (the sample function gives x and z back), so
    /// only the height and weight are kept; the end and start nodes, whose samples lie at the
    /// points FindPath was given, are the first two and keep theirs in pointSamples. The open
    /// list's view of a node (whether an entry stands for it, and with which key) lives apart in
    /// listedKeys, so that skipping a superseded entry reads 4 bytes, not a node.
    struct alignas(32) Node {
        double f = 0.0;            ///< cost so far plus estimate
        float h = 0.0f;            ///< straight distance to the goal point, 0 for a goal
        float height = 0.0f;
        float weight = 1.0f;
        int32_t parent = -1;
        int16_t x = 0;
        int16_t z = 0;
        uint8_t closed = 0;
        uint8_t direction = 0;     ///< the code of the step from the parent (with a parent only)
    };
    static_assert(sizeof(Node) == 32);
    /// The end node, then the start node: the nodes whose samples lie at FindPath's points.
    static constexpr int32_t kEndNode = 0;
    static constexpr int32_t kStartNode = 1;
    struct SearchEnds;

    /// Fills the kNoiseSide x kNoiseSide table.
    static void BuildCostNoiseTable(float* table);
    /// IsKeptOut's two tests, with a lake store bound (use lakes on) and a box store bound.
    bool IsInLake(const RoadSample& sample) const;
    bool IsInBox(const RoadSample& sample) const;
    /// The centre of the square a line marked last, if any.
    struct LineSquare {
        bool any = false;
        int32_t x = 0;
        int32_t z = 0;
    };
    /// MarkCell on the cells x0 .. x1 of the rows z0 .. z1 (none when a range is empty).
    void MarkRect(uint8_t kind, int32_t x0, int32_t x1, int32_t z0, int32_t z1);
    /// MarkSquare on the cells that the previous square of the same line left out, for a square
    /// that meets the mark clip.
    void MarkSquareAfter(uint8_t kind, int32_t x, int32_t z, int32_t r, const LineSquare& previous);
    /// MarkLine, going on from the previous square of a line of the same kind.
    void MarkLineAfter(uint8_t kind, int32_t x0, int32_t z0, int32_t x1, int32_t z1, int32_t r,
                       LineSquare& previous);
    int32_t FindNode(int32_t x, int32_t z) const;
    int32_t NewNode(int32_t x, int32_t z, const RoadSample& sample);
    /// Nodes a search opens before the node arrays take room for the largest search at once: the
    /// small searches of most roads keep small arrays.
    static constexpr size_t kNodesBeforeFullRoom = size_t{1} << 16;
    /// An expansion opens at most one node per step; the search stops at kMaxSearchNodes only
    /// after the expansion that reached it.
    static constexpr size_t kMostNodesPerExpansion = 8;
    /// Reserves the node arrays for kMaxSearchNodes (and one expansion beyond).
    void MakeFullSearchRoom();
    /// The sample of node id, which lies on cell (x, z).
    RoadSample NodeSample(int32_t id, const Node& node, int32_t x, int32_t z) const;
    void PushOpen(double f, int32_t node);
    /// The next node whose entry still stands for it, and the image of that entry's key (in the open
    /// list's order); false when none.
    bool PopOpen(int32_t& node, uint32_t& keyImage);
    /// The search's loop over one step cost (a callable like RoadCostFunction): false when it
    /// gave up at kMaxSearchNodes cells.
    template <class Cost>
    bool RunSearch(const SearchEnds& ends, const Cost& cost);
    /// Tries the steps out of node n, of which from is a copy taken before it was closed.
    template <class Cost>
    void ExpandNode(int32_t n, const Node& from, const SearchEnds& ends, const Cost& cost);
    /// ExpandNode for a node between two cell corners that has a parent, nearly all of the
    /// search's: its turns written out one by one, each with its turn known to the compiler.
    template <class Cost>
    void ExpandTurns(int32_t n, const Node& from, const SearchEnds& ends, const Cost& cost);
    /// What a step reads of a new cell (one without a node): whether it may be entered as far as
    /// ReadNewCell can tell, then its mark (0 for none or neutral), its estimate and its sample as
    /// the sample function gave it.
    struct NewCell {
        bool enterable;
        uint8_t mark;
        float h;
        RoadSample sample;
    };
    /// A step out of the node being expanded: its direction code and turn cosine, its length
    /// between two cell corners, then its cell, whether that lies on the int16 grid, and the cell's
    /// node (-1 for none), and for a new cell what ReadNewCell read. ExpandNode fills every field a
    /// step is read by, so none has a default to write first.
    struct SearchStep : NewCell {
        int32_t code;
        float turn;
        float cornerDistance;
        int32_t x;
        int32_t z;
        bool inGrid;
        int32_t node;
    };
    /// Where a step goes: its direction code, turn cosine, length between two cell corners and cell.
    struct StepTo {
        int32_t code;
        float turn;
        float cornerDistance;
        int32_t x;
        int32_t z;
    };
    /// What all the steps out of the node being expanded share.
    struct StepOrigin {
        int32_t node;
        RoadSample sample;
        double g;       ///< the cost so far
        bool corner;    ///< whether the sample lies on its cell's corner (not the start node)
    };
    void LocateStep(const Node& from, SearchStep& step) const;
    /// Fetches ahead the node a step will read (none for -1, a new cell). Inlined by force: a
    /// function that does nothing but fetch ahead is, to the compiler, one without effect, and a
    /// call to it that is not written out in place is dropped.
    [[gnu::always_inline]] void PrefetchNode(int32_t node) const;
    /// Fetches ahead the cost noise that new cells around the cell (x, z) will read: for the node
    /// the next pop likely takes, a whole expansion before its steps need it.
    void PrefetchNeighbourNoise(int32_t x, int32_t z) const;
    /// The same, with the node index's and the marks' entries of the cells around (x, z).
    void PrefetchNeighbours(int32_t x, int32_t z) const;
    /// Reads new cell (x, z)'s mark and sample for a step into it, unless the cell is blocked,
    /// already out of reach from the origin or kept out.
    void ReadNewCell(const StepOrigin& from, int32_t x, int32_t z, NewCell& cell, const SearchEnds& ends);
    template <class Cost>
    void TryStep(const StepOrigin& from, const SearchStep& step, const SearchEnds& ends, const Cost& cost);
    /// A step onto cell node m, the step as makeStep() gives it, asked only once the node's total
    /// could be lowered; and a step into a new cell.
    template <class Cost, class MakeStep>
    void TryNodeStep(const StepOrigin& from, const MakeStep& makeStep, int32_t m, const SearchEnds& ends,
                     const Cost& cost);
    template <class Cost>
    void TryNewCellStep(const StepOrigin& from, const StepTo& step, const NewCell& cell, const SearchEnds& ends,
                        const Cost& cost);
    /// ReadNewCell as a call: the expansion of a node with a parent calls it rather than writing
    /// it out for every turn.
    [[gnu::noinline]] void ReadNewCellCalled(const StepOrigin& from, int32_t x, int32_t z, NewCell& cell,
                                             const SearchEnds& ends);
    /// TryNewCellStep as a call, the step's fields one by one: the expansion of a node with a
    /// parent calls it rather than writing it out for every turn.
    template <class Cost>
    [[gnu::noinline]] void TryNewCellStepCalled(const StepOrigin& from, int32_t code, float turn, float cornerDistance,
                                                int32_t x, int32_t z, const NewCell& cell, const SearchEnds& ends,
                                                const Cost& cost);
    int32_t WritePath(int32_t goal, Vec2f* out, int32_t capacity) const;

    /// Each cell's kinds and latest kind (see BuilderRoads_Marks.cpp).
    RoadCellIndex marksByCell;
    /// Where marks land (SetMarkClip).
    CellRect markClip;
    /// A line or polyline kept by DeferMarks: its cells, and the clip it was marked under.
    struct DeferredLine {
        uint8_t kind = 0;
        int32_t r = 0;
        CellRect clip;
        /// The rectangle its squares can reach.
        CellRect reach;
        int32_t first = 0;
        int32_t count = 0;
        /// Its first run of segments in deferredRuns.
        int32_t firstRun = 0;
    };
    /// Segments per run of a kept line: a run whose squares cannot reach a part is passed over.
    static constexpr int32_t kDeferredRunSegments = 16;
    /// The side of the square parts of a page laid at a time (a power of 2 dividing the page's).
    static constexpr int32_t kLaidPartShift = 4;
    /// A cell's value in marksByCell holds a bit per kind it carries and, from this bit on, its
    /// latest kind.
    static constexpr int32_t kMarkLatestShift = 16;
    /// Marks a kept polyline within clip (goal cells are not listed again).
    void LayDeferred(const DeferredLine& line, const CellRect& clip);
    /// visit(x0, z0, x1, z1) on each segment of the line whose run of segments meets the clip, in order.
    template <class Visit>
    void VisitDeferredSegments(const DeferredLine& line, const CellRect& clip, const Visit& visit) const;
    /// LayDeferred for a clip within one part of a page that holds no edge cell of the grid.
    void LayDeferredOnPart(const DeferredLine& line, const CellRect& clip);
    /// Lays every kept line everywhere and stops deferring.
    void LayAllDeferred();
    /// Lays the kept lines on the part of a page that holds the cell, unless it was laid already.
    void LayDeferredPart(int32_t x, int32_t z);
    /// Whether the part of a page that holds the cell was laid since deferring began.
    bool PartLaid(int32_t x, int32_t z) const;
    /// The bit of laidParts' entry for the cell's page that stands for the cell's part.
    static uint32_t LaidPartBit(int32_t x, int32_t z);
    bool deferring = false;
    /// Whether a part was laid since deferring began.
    bool deferredPartLaid = false;
    /// While set, MarkRect lists goal cells and marks nothing.
    bool listingGoals = false;
    /// While set, MarkRect does not list goal cells.
    bool layingDeferred = false;
    std::vector<DeferredLine> deferredLines;
    std::vector<int32_t> deferredCells;
    /// The rectangle each run of a kept line's squares can reach.
    std::vector<CellRect> deferredRuns;
    /// Per page of marksByCell, a bit per part laid.
    std::vector<uint16_t> laidParts;
    /// MarkPolyline's cells, kept for the next call.
    std::vector<int32_t> polylineCells;
    std::vector<MarkedCell> goalMarkedCells;
    int32_t markCount = 0;
    std::vector<Node> nodes;
    /// The samples of the end and start nodes.
    RoadSample pointSamples[2];
    /// Per node: the key image of the open-list entry that stands for it, kNotListed for none.
    std::vector<uint32_t> listedKeys;
    /// The search's nodes by cell.
    RoadCellIndex nodeIndex;
    /// Whether sample is the function whose samples are kept.
    bool KeepsSamplesOf(const RoadSampleFunction& sample) const
    {
        return keptSampler.function != nullptr && sample.function == keptSampler.function
               && sample.data == keptSampler.data;
    }
    /// The heights at the cell corners keptSampler was asked about (KeepSamplesOf), maybe shared
    /// with other builders.
    std::shared_ptr<RoadSampleMemo> keptSamples;
    RoadSampleFunction keptSampler;
    /// Entries are (key image << 32) | node: the order of the key, then of the node index, so
    /// that paths never depend on where the nodes happen to lie in memory.
    RoadOpenList open;
    /// Shared by the builders made from this one, read-only once built: the workers' caches hold
    /// one table between them, not a copy each.
    std::shared_ptr<const float[]> noise;
    /// Rules out, before the search, the searches that can reach no goal.
    RoadReachFlood reachFlood;
    std::vector<Vec2f> workBuffers[2];
    // The running search's state (FindPath only).
    double best = 0.0;
    int32_t foundGoal = -1;
    /// The search's cost-noise table step per cell (the cell size times the scale), and whether its
    /// cells' noise is fetched ahead at all: set as a search starts.
    float noiseCellStep = 0.0f;
    bool fetchesNoise = false;
    int64_t ruledOutSearches = 0;
};

// The weights and the mark reads are inline: the search asks them for every cell it opens.

inline uint32_t BuilderRoads::LaidPartBit(int32_t x, int32_t z)
{
    constexpr int32_t kPartsPerSide = RoadCellIndex::kPageSide >> kLaidPartShift;
    static_assert(kPartsPerSide * kPartsPerSide <= 16, "a page's parts fit the bits of laidParts");
    const auto ux = static_cast<uint32_t>(x + 32768) >> kLaidPartShift;
    const auto uz = static_cast<uint32_t>(z + 32768) >> kLaidPartShift;
    return 1u << ((uz % kPartsPerSide) * kPartsPerSide + ux % kPartsPerSide);
}

inline bool BuilderRoads::PartLaid(int32_t x, int32_t z) const
{
    const int32_t page = marksByCell.PageNumber(x, z);
    return page >= 0 && static_cast<size_t>(page) < laidParts.size()
           && (laidParts[static_cast<size_t>(page)] & LaidPartBit(x, z)) != 0;
}

inline uint8_t BuilderRoads::CellMark(int32_t x, int32_t z) const
{
    if (!OnGrid(x, z))
        return 0;
    // Laying the kept lines on the cell's square changes nothing a reader sees.
    if (deferring && !PartLaid(x, z))
        const_cast<BuilderRoads*>(this)->LayDeferredPart(x, z);
    const int32_t held = marksByCell.Find(x, z);
    return held < 0 ? 0 : static_cast<uint8_t>(held >> kMarkLatestShift);
}

/// Binds a builder to another road store while it lives (none when store is null), then back to
/// the one it had: a job that builds its road in a store of its own.
class BuilderRoadsStoreScope {
public:
    BuilderRoadsStoreScope(BuilderRoads& builder, StockRoads* store) : builder(builder), previous(builder.roads)
    {
        if (store != nullptr)
            builder.roads = store;
    }
    ~BuilderRoadsStoreScope() { builder.roads = previous; }
    BuilderRoadsStoreScope(const BuilderRoadsStoreScope&) = delete;
    BuilderRoadsStoreScope& operator=(const BuilderRoadsStoreScope&) = delete;

private:
    BuilderRoads& builder;
    StockRoads* previous;
};

inline void BuilderRoads::ApplyInfluence(RoadSample& sample) const
{
    const Vec2f p(sample.x, sample.z);
    for (int32_t k = 0; k < influenceCount; ++k) {
        const RoadInfluenceSegment& s = influences[k];
        // The distance to the segment, its closest point clamped to the ends.
        const Vec2f a(s.x0, s.z0);
        const Vec2f ab = Vec2f(s.x1, s.z1) - a;
        const float lengthSq = ab.LengthSq();
        float t = 0.0f;
        if (lengthSq > 0.0f)
            t = ClampF(Vec2f::Dot(p - a, ab) / lengthSq, 0.0f, 1.0f);
        const float d = std::sqrt((p - (a + ab * t)).LengthSq());
        if (d < s.radius)
            sample.weight *= s.base + s.slope * d;
    }
}

inline int32_t BuilderRoads::CellIndex(float v)
{
    // The floor of the scaled value, with the bounds tested on the value itself: an integer bound
    // holds the floor just when it holds the value. Within them, the truncation stepped down below
    // a negative fraction is the floor, without the library's rounding.
    const float scaled = v * kInverseCellSize;
    if (!(scaled >= -32768.0f))
        return std::isnan(scaled) ? 0 : -32768;
    if (!(scaled < 32768.0f))
        return 32767;
    int32_t cell = static_cast<int32_t>(scaled);
    if (static_cast<float>(cell) > scaled)
        --cell;
    // The inverse is rounded: a value on a cell's lower edge can land one cell short.
    if (static_cast<float>(cell + 1) * kCellSize <= v && cell < 32767)
        ++cell;
    return cell;
}

inline void BuilderRoads::AddCostNoise(RoadSample& sample) const
{
    if (!(noiseAmplitude > 0.0f))
        return;
    const float u = sample.x * noiseScale;
    const float v = sample.z * noiseScale;
    if (!(std::fabs(u) < 1e9f) || !(std::fabs(v) < 1e9f))
        return;
    // Truncation towards zero: the fractions are negative below the origin, as the table expects.
    constexpr int32_t kMask = kNoiseSide - 1;
    const int32_t i = static_cast<int32_t>(u);
    const int32_t j = static_cast<int32_t>(v);
    const float fu = u - static_cast<float>(i);
    const float fv = v - static_cast<float>(j);
    const int32_t i0 = i & kMask;
    const int32_t i1 = (i + 1) & kMask;
    const int32_t j0 = j & kMask;
    const int32_t j1 = (j + 1) & kMask;
    const float value = ((1.0f - fu) * NoiseAt(j0, i0) + fu * NoiseAt(j0, i1)) * (1.0f - fv)
                        + fv * ((1.0f - fu) * NoiseAt(j1, i0) + fu * NoiseAt(j1, i1));
    sample.weight += noiseAmplitude * value;
}

inline void BuilderRoads::SampleCorner(const RoadSampleFunction& sample, int32_t x, int32_t z, RoadSample& out) const
{
    const float wx = static_cast<float>(x) * kCellSize;
    const float wz = static_cast<float>(z) * kCellSize;
    if (!KeepsSamplesOf(sample)) {
        sample(wx, wz, out);
        return;
    }
    float height = 0.0f;
    if (keptSamples->Find(x, z, height)) {
        out = {wx, height, wz, 1.0f};
        return;
    }
    sample(wx, wz, out);
    // Kept only when reading it back gives these very bits.
    const auto same = [](float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); };
    if (same(out.x, wx) && same(out.z, wz) && same(out.weight, 1.0f))
        keptSamples->Keep(x, z, out.height);
}
