#pragma once

#include "worldgen/roads/RoadCellIndex.h"
#include "worldgen/roads/RoadSample.h"

#include <cstdint>
#include <vector>

class BuilderRoads;

/// The road search's quick answer to "can any goal be reached at all?": a flood from the start
/// cell over every cell the search could enter, by the search's own rules for entering a cell but
/// without its costs, open list or turns. A search that reaches no goal would otherwise create and
/// expand every cell it can reach before it gives its answer of no path.
///
/// It answers only where that is exact: for the edge costs of RoadEdgeCostFamilies.h (whose
/// refusal of a step depends on the two samples alone) with neither end direction fixed. The pages
/// of its cell index and its arrays stay allocated for the next search. One thread at a time, the
/// builder's.
class RoadReachFlood {
public:
    enum class Reach {
        None,     ///< no goal can be reached: the search would find no path
        Some,     ///< a goal can be reached
        Unknown,  ///< the flood does not apply to this search, or grew past the search's node limit
    };

    /// Floods from the start cell (sx, sz), whose sample is startSample, toward the end cell
    /// (ex, ez) with endSample: both taken at the exact end points, as the search's two first
    /// nodes are. Every other cell is read as the search reads it, through the builder's marks and
    /// keep-out test; its weight is left at 1, as no weight the search gives it can turn a step
    /// away that weight 1 takes. A second flood runs back from the goals (the end cell and the
    /// builder's goal-marked cells) in turn with it, and the first that runs out answers None: a
    /// goal walled in ends the answer as soon as a start walled in does, and a start walled in
    /// answers before the backward flood's next step.
    Reach Flood(const BuilderRoads& builder, const RoadSampleFunction& sample, RoadCostFunction cost,
                int32_t startDir, int32_t endDir, int32_t sx, int32_t sz, const RoadSample& startSample, int32_t ex,
                int32_t ez, const RoadSample& endSample);

    /// Whether Flood would answer None at its first step, before any cell is sampled: every cell
    /// about the start cell (sx, sz) lies off the grid or is blocked, and none is the end cell
    /// (ex, ez), which is entered whatever its mark. Read from those eight cells' marks alone,
    /// without laying the builder's kept lines. When it answers, what the flood shows beyond its
    /// answer reads as that flood's would.
    bool StartWalledIn(const BuilderRoads& builder, RoadCostFunction cost, int32_t startDir, int32_t endDir,
                       int32_t sx, int32_t sz, int32_t ex, int32_t ez);

    /// The highest slope limit (infinite for none) up to which a flood of the last one's ends, over
    /// the same marks and keep-out test, with the edge cost of a family whose limit is at least the
    /// last one's, decides every step as the last one did, so gives its answer: at least the last
    /// one's own limit.
    float SameAnswerUpTo() const { return sameAnswerUpTo; }
    /// Whether the last flood met a cell that the keep-out test refused.
    bool KeptCellsOut() const { return keptCellsOut; }

private:
    enum class CellState : uint8_t {
        Seen,     ///< sampled and not entered yet: a step from another cell may still enter it
        Entered,  ///< reached: its steps are tried or stacked
        Goal,     ///< entering it reaches a goal
    };
    struct Cell {
        RoadSample sample;
        int16_t x = 0;
        int16_t z = 0;
        CellState state = CellState::Seen;
    };
    /// One direction's flood: its cells, the entered ones still to step from, and its index.
    struct Side {
        std::vector<Cell> cells;
        /// Entered cells whose steps are still to try, the next one last.
        std::vector<int32_t> open;
        RoadCellIndex index;

        void Clear();
        int32_t Add(int32_t x, int32_t z, const RoadSample& sample, CellState state);
    };
    /// What one step of a side came to.
    enum class Step {
        Going,     ///< it may go on
        Done,      ///< it has no cell left to step from
        Met,       ///< it met the other end: a goal is reachable
        Overgrown, ///< it grew past the search's node limit
    };
    /// The flood's ends and rules, for the steps of both sides.
    struct Ends;

    /// Steps from the latest cell the forward flood entered.
    Step StepAhead(const Ends& ends);
    /// Steps from the latest cell the backward flood entered, or takes up the next goal mark.
    Step StepBack(const Ends& ends);
    /// The entry in side's cells of a cell met for the first time, or kDeadCell when the search
    /// never enters it. Ahead, a goal cell is marked as one; back, it is entered at once.
    int32_t SampleCell(Side& side, const Ends& ends, int32_t x, int32_t z, bool goalsEntered);
    /// The entry in side's cells of a cell, sampled now if the side has not met it yet.
    int32_t FindOrSample(Side& side, const Ends& ends, int32_t x, int32_t z, bool goalsEntered);
    /// Whether the edge cost allows the step from one sample to the other; a refusal that another
    /// family might not make lowers sameAnswerUpTo.
    bool Allows(const Ends& ends, const RoadSample& from, const RoadSample& to);
    /// Lowers sameAnswerUpTo for a step the edge cost refused.
    void NoteRefusal(const Ends& ends, const RoadSample& from, const RoadSample& to);

    /// The index's value of a cell that is blocked or kept out.
    static constexpr int32_t kDeadCell = -2;

    /// From the start toward the goals.
    Side ahead;
    /// From the goals toward the start: into each cell from which a step into an entered one is
    /// allowed.
    Side back;
    /// The next of the builder's goal-marked cells the backward flood takes up.
    size_t nextGoalMark = 0;
    float sameAnswerUpTo = 0.0f;
    bool keptCellsOut = false;
};
