/*
 * Runs one line of geometry checks: RunPhysCheck picks a handler by the first word, gives it a
 * reader over the rest and turns its result into answer text or an error line. The handlers here
 * read their arguments up front, then call an engine routine and append the result, apart from
 * bits, which answers its queries as it goes. Commands come from the table here and from those
 * behind FindQueryCommand and FindContactCommand.
 */
#include "tools/physics/PhysCheck.h"

#include "engine/maths/BoundingSphere.h"
#include "engine/maths/Geometry2D.h"
#include "engine/collision/BitArray.h"
#include "engine/collision/BoxTests.h"
#include "engine/collision/BoxesOutline2D.h"
#include "engine/collision/OverlapTests.h"
#include "engine/collision/Segments2D.h"
#include "engine/collision/UprightBox.h"
#include "tools/physics/CheckArguments.h"
#include "tools/physics/CheckOutput.h"
#include "tools/physics/ContactCommands.h"
#include "tools/physics/QueryCommands.h"

#include <algorithm>
#include <string_view>

namespace {

// Enough bits for any pool the program keeps, and few enough to answer at once.
constexpr int32_t kMostBits = 1 << 20;

// This handler has no checks of its own, so error goes unnamed and RunPhysCheck falls back on the
// reader's message. ExpectEnd ends the chain, so an eighth number fails before anything is
// written.
bool CmdCorners(CheckArguments& args, std::string& out, std::string&)
{
    OrientedBox box;
    if (!args.ReadBox(box) || !args.ExpectEnd())
        return false;
    Vec3f corners[8];
    GetOrientedBoxCorners(box, corners);
    for (const Vec3f& c : corners)
        AppendLine(out, {c.x, c.y, c.z});
    return true;
}

bool CmdCross(CheckArguments& args, std::string& out, std::string&)
{
    Vec2f a, b, c, d;
    if (!args.ReadVec2(a) || !args.ReadVec2(b) || !args.ReadVec2(c) || !args.ReadVec2(d) || !args.ExpectEnd())
        return false;
    AppendBool(out, SegmentsCross2D(a, b, c, d));
    return true;
}

bool CmdIntersect(CheckArguments& args, std::string& out, std::string&)
{
    Vec2f p0, p1, q0, q1;
    if (!args.ReadVec2(p0) || !args.ReadVec2(p1) || !args.ReadVec2(q0) || !args.ReadVec2(q1) || !args.ExpectEnd())
        return false;
    Vec2f point;
    // The word and the point share one line, as in true 1 1 for a crossing at (1, 1), because
    // AppendLine adds the newline that the literal lacks.
    if (IntersectSegments2D(point, p0, p1, q0, q1)) {
        out += "true ";
        AppendLine(out, {point.x, point.y});
    } else {
        AppendBool(out, false);
    }
    return true;
}

bool CmdMerge(CheckArguments& args, std::string& out, std::string&)
{
    Sphere into;
    Sphere other;
    if (!args.ReadSphere(into) || !args.ReadSphere(other) || !args.ExpectEnd())
        return false;
    // The sphere to grow is the second argument here but the first on the command line, so
    // swapping these would print the wrong sphere.
    MergeBoundingSphere(other, into);
    AppendLine(out, {into.centre.x, into.centre.y, into.centre.z, into.radius});
    return true;
}

// Writes six lines: the three axes, the centre, the half extents and the radius. They carry no
// labels, so their order is all that tells them apart.
void AppendBox(std::string& out, const OrientedBox& box)
{
    for (int i = 0; i < 3; ++i) {
        const Vec3f axis = box.Axis(i);
        AppendLine(out, {axis.x, axis.y, axis.z});
    }
    const Vec3f centre = box.Centre();
    AppendLine(out, {centre.x, centre.y, centre.z});
    AppendLine(out, {box.halfExtents.x, box.halfExtents.y, box.halfExtents.z});
    AppendLine(out, {box.radius});
}

bool CmdUpright(CheckArguments& args, std::string& out, std::string& error)
{
    // The word count is settled before reading: 7 words leave a remainder of 1 and 51 make 17
    // points, and both are refused. Once it passes, the loop uses every word, so no ExpectEnd is
    // needed.
    const size_t count = args.Left() / 3;
    if (args.Left() % 3 != 0 || count < 1 || count > 16) {
        error = "upright takes 1 to 16 points (x y z each)";
        return false;
    }
    // The fit always takes 16 points; repeating the last one changes no range.
    Vec3f points[16];
    for (size_t i = 0; i < count; ++i)
        if (!args.ReadVec3(points[i]))
            return false;
    Vec3f low = points[0];
    Vec3f high = points[0];
    // Fills the unused slots and finds the range in one pass. With 2 points, slots 2 to 15 copy
    // points[1], so low and high stay as the real points set them.
    for (size_t i = 0; i < 16; ++i) {
        if (i >= count)
            points[i] = points[count - 1];
        low = Vec3f::Min(low, points[i]);
        high = Vec3f::Max(high, points[i]);
    }
    OrientedBox box;
    FitUprightBox({0, 1, 0}, (low + high) * 0.5f, box, points);
    AppendBox(out, box);
    return true;
}

bool CmdOutline(CheckArguments& args, std::string& out, std::string& error)
{
    // Seven words make a box, so 14 words are two boxes and 8 are refused. This also lets the loop
    // below end exactly at zero words left.
    if (args.Left() == 0 || args.Left() % 7 != 0) {
        error = "outline takes one or more boxes (cx cy cz ex ey ez yaw each)";
        return false;
    }
    DynArray_Z<OrientedBox, 8> boxes;
    while (args.Left() > 0) {
        OrientedBox box;
        if (!args.ReadBox(box))
            return false;
        boxes.Add(box);
    }
    DynArray_Z<Vec2f, 32> outline;
    // A false result is an answer and not a wrong line, so the handler still returns true.
    if (!BuildBoxesOutline2D(outline, boxes.GetArray(), boxes.GetCount())) {
        AppendBool(out, false);
        return true;
    }
    for (const Vec2f& p : outline)
        AppendLine(out, {p.x, p.y});
    return true;
}

bool CmdSphereBox(CheckArguments& args, std::string& out, std::string&)
{
    OrientedBox box;
    Sphere sphere;
    if (!args.ReadBox(box) || !args.ReadSphere(sphere) || !args.ExpectEnd())
        return false;
    AppendBool(out, SphereTouchesBox(box, sphere));
    return true;
}

bool CmdSegmentBox(CheckArguments& args, std::string& out, std::string&)
{
    OrientedBox box;
    Vec3f a, b;
    if (!args.ReadBox(box) || !args.ReadVec3(a) || !args.ReadVec3(b) || !args.ExpectEnd())
        return false;
    Segment segment;
    Segment_Init(segment, a, b);
    AppendBool(out, SegmentTouchesBox(box, segment));
    return true;
}

bool CmdBoxBox(CheckArguments& args, std::string& out, std::string&)
{
    OrientedBox a;
    OrientedBox b;
    if (!args.ReadBox(a) || !args.ReadBox(b) || !args.ExpectEnd())
        return false;
    AppendBool(out, OrientedBoxesOverlap(a, b));
    return true;
}

// "0-39,45": single bits and inclusive ranges; "-" for none.
bool SetBitList(const std::string& list, BitArray& bits, std::string& error)
{
    // The dash must be caught first, since the parser below would refuse it as a number.
    if (list == "-")
        return true;
    size_t start = 0;
    // The <= lets a trailing comma through as one more, empty item, which ReadInt then refuses; an
    // empty list fails the same way. After the last item comma is list.size(), so start becomes
    // size + 1 and the loop ends.
    while (start <= list.size()) {
        const size_t comma = std::min(list.find(',', start), list.size());
        const std::string item = list.substr(start, comma - start);
        // Searching from index 1 keeps a leading minus with its number: -5 is read as one value
        // and refused by the range check, while 3-7 splits into 3 and 7.
        const size_t dash = item.find('-', 1);
        std::vector<std::string> ends{item.substr(0, dash)};
        if (dash != std::string::npos)
            ends.push_back(item.substr(dash + 1));
        // Borrowing the argument reader gives the ends the same strict number rules. It keeps a
        // reference to ends, which must live as long as range. Its positions count within the
        // item, so in 3-x the x is argument 2.
        CheckArguments range(ends, 0);
        int32_t low = 0;
        bool read = range.ReadInt(low);
        int32_t high = low;
        if (read && ends.size() == 2)
            read = range.ReadInt(high);
        if (!read) {
            error = "bad bit list \"" + list + "\": " + range.Error();
            return false;
        }
        // The whole range is checked before any of its bits are set: in an 8-bit array 0-7 passes,
        // while 0-8 and 5-2 are refused.
        if (low < 0 || high < low || high >= bits.GetBitCount()) {
            error = "bits " + item + " lie outside the " + std::to_string(bits.GetBitCount()) + "-bit array";
            return false;
        }
        for (int32_t i = low; i <= high; ++i)
            bits.Set(i);
        start = comma + 1;
    }
    return true;
}

// Runs one query and takes just the words it needs, leaving the reader at the next query's name.
// bits is shared by the queries of a line, so a clear changes what later ones answer.
bool RunBitQuery(const std::string& query, CheckArguments& args, BitArray& bits, std::string& out, std::string& error)
{
    int32_t a = 0;
    int32_t b = 0;
    if (query == "next") {
        if (!args.ReadInt(a) || !args.ReadInt(b))
            return false;
        if (b != 0 && b != 1) {
            error = "next looks for 0 or 1, not " + std::to_string(b);
            return false;
        }
        out += std::to_string(BitArrayFindNext(a, b == 1, bits)) + '\n';
    } else if (query == "prev") {
        if (!args.ReadInt(a))
            return false;
        out += std::to_string(BitArrayFindPrevSet(a, bits)) + '\n';
    } else if (query == "upto") {
        if (!args.ReadInt(a))
            return false;
        out += std::to_string(bits.CountSetUpTo(a)) + '\n';
    } else if (query == "count") {
        out += std::to_string(bits.CountSet()) + '\n';
    } else if (query == "clear") {
        if (!args.ReadInt(a) || !args.ReadInt(b))
            return false;
        ClearBitRange(a, b, bits);
        out += std::to_string(bits.CountSet()) + '\n';
    } else {
        error = "unknown bit query \"" + query + "\" (next, prev, upto, count, clear)";
        return false;
    }
    return true;
}

bool CmdBits(CheckArguments& args, std::string& out, std::string& error)
{
    int32_t count = 0;
    std::string list;
    if (!args.ReadInt(count))
        return false;
    // The size is checked before Resize, so a negative or huge count never reaches it.
    if (count < 0 || count > kMostBits) {
        error = "a bit array holds 0 to " + std::to_string(kMostBits) + " bits, not " + std::to_string(count);
        return false;
    }
    BitArray bits;
    bits.Resize(count);
    if (!args.ReadWord(list) || !SetBitList(list, bits, error))
        return false;
    std::string query;
    // Queries run until the words are used up, which makes ExpectEnd needless. With none the
    // answer is empty and still a success: bits 8 0-3 prints nothing, bits 8 0-3 count prints 4.
    while (args.Left() > 0)
        if (!args.ReadWord(query) || !RunBitQuery(query, args, bits, out, error))
            return false;
    return true;
}

// A new command needs an entry here and a line in PhysCheckUsage, which is plain text and does not
// follow the table.
constexpr CheckCommand kCommands[] = {
    {"corners", &CmdCorners},       {"cross", &CmdCross},         {"intersect", &CmdIntersect},
    {"merge", &CmdMerge},           {"upright", &CmdUpright},     {"outline", &CmdOutline},
    {"sphere-box", &CmdSphereBox},  {"segment-box", &CmdSegmentBox}, {"box-box", &CmdBoxBox},
    {"bits", &CmdBits},
};

} // namespace

const char* PhysCheckUsage()
{
    return "usage: physcheck COMMAND NUMBERS... | --help | -h\n"
           "  a BOX is seven numbers: centre x y z, half extents x y z, turn in degrees about y\n"
           "  corners BOX                          the eight corners, one per line\n"
           "  cross AX AY BX BY CX CY DX DY        whether segments a-b and c-d meet\n"
           "  intersect P0X P0Y P1X P1Y Q0X Q0Y Q1X Q1Y   true and the crossing point, or false\n"
           "  merge AX AY AZ AR BX BY BZ BR        sphere a grown to enclose sphere b\n"
           "  upright X Y Z [X Y Z]...             upright box around 1 to 16 points:\n"
           "                                       axes x, y, z, centre, half extents, radius\n"
           "  outline BOX [BOX]...                 ground outline (x z per line), or false\n"
           "  sphere-box BOX SX SY SZ SR           whether the sphere touches the box\n"
           "  segment-box BOX AX AY AZ BX BY BZ    whether the segment a-b touches the box\n"
           "  box-box BOX BOX                      whether the boxes overlap\n"
           "  bits COUNT SET [QUERY]...            SET: \"-\" or a list like 0-39,45; queries:\n"
           "                                       next START 0|1, prev INDEX, upto INDEX, count,\n"
           "                                       clear HIGH LOW (answers the bits left set)\n"
           "  a POINT is three numbers x y z; a SPHERE four: centre x y z, radius\n"
           "  a HIT line is: distance, point x y z, normal x y z (or false when none is stored)\n"
           "  ray-sphere FROM TO SPHERE            first contact of the ray FROM-TO\n"
           "  ray-triangle FROM TO V0 V1 V2        the triangle's front (normal (V1-V0) x (V2-V0))\n"
           "  ray-box FROM TO BOX                  entry face, or the exit face from inside\n"
           "  ray-wall FROM TO A B                 vertical wall standing on the base A-B\n"
           "  sweep-sphere FROM TO R SPHERE        first contact of a sphere of radius R moving\n"
           "                                       FROM-TO (its centre as the point)\n"
           "  sweep-point FROM TO R POINT\n"
           "  sweep-edge FROM TO R A B             the closed edge A-B\n"
           "  sweep-quad FROM TO R Q0 Q1 Q2 Q3     the quad's front\n"
           "  sweep-box FROM TO R BOX\n"
           "  sweep-triangle FROM TO R V0 V1 V2    the triangle's front\n"
           "  sweep-strip FROM TO R A B E          either side of the strip base A-B moved along E;\n"
           "                                       then \"base\" and A, B as the test left them\n"
           "  triangle V0 V1 V2                    collision triangle set-up: unit normal, offset,\n"
           "                                       centroid, radius, a b c, determinant, third edge,\n"
           "                                       twice the area, disabled\n"
           "  contact-triangle V0 V1 V2 SPHERE     depth, point, normal of the sphere's contact\n"
           "  contact-sphere SPHERE SPHERE         HIT of the first sphere resting on the second\n"
           "  contact-box SPHERE BOX               HIT of the sphere resting on the box\n"
           "  contact-wall SPHERE BOTTOM TOP       HIT of the sphere against the wall on BOTTOM-TOP\n"
           "  patch-point U V P0 ... P15           point at (U, V) of the collision grid of the\n"
           "                                       bicubic patch of 16 control POINTs, row by row\n"
           "  a TURNED BOX is nine numbers: centre x y z, half extents x y z, turns in degrees\n"
           "  about x, y and z (applied z first, then y, then x)\n"
           "  a CONTACTS answer is the count, then (when above 0) the normal x y z and one line\n"
           "  x y z depth per contact point\n"
           "  boxbox TURNED-BOX TURNED-BOX [test]  CONTACTS of the two boxes, normal from the\n"
           "                                       first towards the second; test: true or false\n"
           "  boxtri TURNED-BOX V0 V1 V2 [test]    CONTACTS of the box and the triangle, normal\n"
           "                                       from the box towards the triangle\n"
           "  friction C0 ... C7 SPEED LOAD        friction law of the coefficients: force F,\n"
           "                                       required ratio r, denominator g, sliding ratio\n"
           "  vortex X Y Z RADIUS STRENGTH PX PY PZ R  force x y z of the vortex on a body of\n"
           "                                       radius R at P, or none outside its reach\n"
           "  water LEVEL X Y Z TIME               fluid-surface height at the point and time\n";
}

int RunPhysCheck(const std::vector<std::string>& words, std::string& out, std::string& error)
{
    out.clear();
    error.clear();
    // Help is recognised only as the sole word; with more words after it, --help is looked up as a
    // command name.
    if (words.size() == 1 && (words[0] == "--help" || words[0] == "-h")) {
        out = PhysCheckUsage();
        return kPhysCheckOk;
    }
    if (words.empty()) {
        error = std::string(">? physcheck: no command\n") + PhysCheckUsage();
        return kPhysCheckBadLine;
    }
    const CheckCommand* found = FindQueryCommand(words[0]);
    if (found == nullptr)
        found = FindContactCommand(words[0]);
    // This search runs last and overwrites found, so a name in this table takes precedence over
    // the same name in the other two.
    for (const CheckCommand& command : kCommands)
        if (words[0] == command.name)
            found = &command;
    if (found) {
        const CheckCommand& command = *found;
        // Starting at 1 skips the command name, so corners 0 0 0 1 1 1 fails with missing argument
        // 7.
        CheckArguments args(words, 1);
        std::string message;
        if (command.handler(args, out, message))
            return kPhysCheckOk;
        // A handler may have appended answers before failing, as bits does when a later query is
        // bad; they are dropped so that a failure yields just the error. The handler's own message
        // is preferred, and the reader's is used when that is empty.
        out.clear();
        error = ">? physcheck " + words[0] + ": " + (message.empty() ? args.Error() : message) + "\n";
        return kPhysCheckBadLine;
    }
    error = ">? physcheck: unknown command \"" + words[0] + "\"\n" + PhysCheckUsage();
    return kPhysCheckBadLine;
}
