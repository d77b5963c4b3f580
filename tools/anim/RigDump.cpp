/*
 * Builds a vehicle rig from a skeleton text and a rig text, and lists its links, wheels, parts and
 * placements. Parsing fills a library of meshes and a list of user defines before any manager is
 * replaced. The defines then become objects in a temporary class manager, the skeleton is loaded
 * through its stored bytes, and its rig is set up for levels 0 and 1. Placements are listed last,
 * since the rows must first be placed. The library owns the cloned nodes that the rig's links
 * point to, so it has to outlive the skeleton.
 */
#include "tools/anim/RigDump.h"

#include "engine/anim/AnimationManager_Z.h"
#include "engine/anim/RigLibrary.h"
#include "engine/anim/RigLineTokens.h"
#include "engine/anim/SkelLoad_Z.h"
#include "engine/anim/Skel_Z.h"
#include "engine/kernel/AppendFormat.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/render/DrawContext.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/UserDefine_Z.h"
#include "tools/payloads/PayloadTextLine.h"
#include "tools/payloads/SkelText.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

namespace {

// Appends its message to error instead of replacing it, and leaves text untouched when the file
// does not open.
bool ReadRigToolText(const std::string& path, std::string& text, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error += ">? cannot read " + path + "\n";
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

/// A mesh of the rig text: its named points ("point" lines), which the local links read.
class RigToolMesh : public NodeObject_Z {
public:
    // Keyed by the point's name key; a later "point" line with the same mesh and name replaces the
    // earlier sphere.
    std::map<NameKey_Z, Sphere> points;

    RigToolMesh() { type = static_cast<uint16_t>(ObjectType::Mesh); }
    bool FindNamedSphere(uint32_t key, Sphere& out) const override
    {
        // An unknown key returns false and leaves out as the caller had it.
        const auto found = points.find(key);
        if (found == points.end())
            return false;
        out = found->second;
        return true;
    }
};

/// The library of the rig text: its meshes by name; clones are plain nodes the tool keeps,
/// carrying the mesh's object.
class RigToolLibrary : public RigLibrary {
public:
    // Filled by the "meshes" lines, from name key to the name as written. Only keys in this map
    // can be cloned.
    std::map<NameKey_Z, std::string> meshes;
    // Entries appear through a "point" line or on the first clone of a mesh. The addresses of map
    // elements stay valid while others are added, which the object pointers of the clones rely on.
    std::map<NameKey_Z, RigToolMesh> objects;
    // Holding the nodes by unique_ptr keeps their addresses fixed while the vector grows;
    // cloneNames and the rig's links refer to them by address.
    std::vector<std::unique_ptr<Node_Z>> clones;
    std::map<const Node_Z*, std::string> cloneNames;

    // Answers only the query for any type: asking for a specific type gives false even when the
    // mesh is known.
    bool HasObject(NameKey_Z key, uint16_t type) const override { return type == kAnyType && meshes.count(key); }
    Node_Z* CloneObjectNode(NameKey_Z key, Node_Z*) override
    {
        // Each call makes a new node, but all clones of one mesh share a single object and thus
        // its points. A mesh without "point" lines gets an empty object here.
        const auto found = meshes.find(key);
        if (found == meshes.end())
            return nullptr;
        clones.push_back(std::make_unique<Node_Z>());
        cloneNames[clones.back().get()] = found->second;
        clones.back()->object = &objects[key];
        return clones.back().get();
    }
    // The rig text has no light objects, so every request for one is answered with null.
    Node_Z* CloneLightNode(NameKey_Z, Node_Z*) override { return nullptr; }
    std::string NameOf(const Node_Z* node) const
    {
        // A null node prints as "-", and a node that this library did not clone as "?".
        const auto found = cloneNames.find(node);
        return found == cloneNames.end() ? std::string(node ? "?" : "-") : found->second;
    }
};

// One user define: its name and its lines as written, each ended by a newline.
struct RigToolDefine {
    std::string name;
    std::string text;
};

bool ReadRigToolPoint(const std::vector<std::string>& words, RigToolLibrary& library)
{
    // The caller lets through only 6 or 7 words, which keeps i - 3 within 0 to 3. With 6 words the
    // radius stays 0: "point HULL SEAT 1 2 3" stores centre 1 2 3 and radius 0. Nothing is stored
    // when a word is not a number, and the mesh need not have been named by a "meshes" line.
    float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (size_t i = 3; i < words.size(); ++i) {
        const std::optional<float> value = ReadWholeRigNumber(words[i]);
        if (!value)
            return false;
        values[i - 3] = *value;
    }
    library.objects[NameKeyOf(words[1].c_str())].points[NameKeyOf(words[2].c_str())] =
        Sphere{{values[0], values[1], values[2]}, values[3]};
    return true;
}

bool ParseRigToolText(const std::string& text, RigToolLibrary& library, std::vector<RigToolDefine>& defines,
                      std::string& error)
{
    // Null between defines; otherwise the define that takes the lines being read.
    RigToolDefine* open = nullptr;
    int lineNumber = 0;
    for (size_t start = 0; start < text.size();) {
        // The last line may lack its newline: find then gives npos, the minimum turns that into
        // the text size, and start moves past the end to stop the loop.
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        const std::vector<std::string> words = SplitPayloadTextLine(line);
        // Inside a define everything is taken verbatim, blank lines and words such as "meshes"
        // included. Only a line whose single word is "end" closes it, so "end 1" is still part of
        // the text.
        if (open) {
            if (words.size() == 1 && words[0] == "end")
                open = nullptr;
            else
                open->text += line + "\n";
            continue;
        }
        if (words.empty())
            continue;
        if (words[0] == "meshes") {
            for (size_t i = 1; i < words.size(); ++i)
                library.meshes[NameKeyOf(words[i].c_str())] = words[i];
        } else if (words[0] == "point" && (words.size() == 6 || words.size() == 7)) {
            if (!ReadRigToolPoint(words, library)) {
                AppendFormat(error, ">? rig text line %d: point MESH NAME X Y Z [RADIUS] takes numbers\n", lineNumber);
                return false;
            }
        } else if (words[0] == "define" && words.size() == 2) {
            // The pointer into the vector stays good because no other define can be added until
            // this one is closed.
            open = &defines.emplace_back(RigToolDefine{words[1], {}});
        } else {
            AppendFormat(error, ">? rig text line %d: expected meshes, point or define NAME\n", lineNumber);
            return false;
        }
    }
    // Text that runs out inside a define is an error; the partly filled library and defines are
    // left for the caller to drop.
    if (open) {
        error += ">? rig text: define " + open->name + " has no end line\n";
        return false;
    }
    return true;
}

void AppendRigEnd(std::string& out, const char* label, const RigLinkEnd& end)
{
    // An end without a bone prints its key as #00000000.
    AppendFormat(out, " %s(bone #%08X wheel %d mesh %d node #%08X)", label, end.bone ? end.bone->nameKey : 0u,
               end.wheelIndex, end.mesh, end.nodeKey);
}

void AppendRigRows(const VehicleRig& rig, const RigToolLibrary& library, std::string& out)
{
    // Rows are the levels of detail, and link numbers restart in each row. A wheel is listed only
    // when it has a node, so wheel numbers may have gaps.
    for (size_t r = 0; r < rig.rows.size(); ++r) {
        const RigRow& row = rig.rows[r];
        AppendFormat(out, "row %zu: %zu links\n", r, row.links.size());
        for (size_t i = 0; i < row.links.size(); ++i) {
            const RigLink& link = row.links[i];
            AppendFormat(out,
                         "  link %zu mesh %s owner #%08X axis %.0f %.0f %.0f extra %d %d wheel mesh %d dyn %d light %d",
                         i, library.NameOf(link.linkNode).c_str(), link.ownerBone ? link.ownerBone->nameKey : 0u,
                         static_cast<double>(link.axis.x), static_cast<double>(link.axis.y),
                         static_cast<double>(link.axis.z), link.firstExtraWheel, link.secondExtraWheel, link.wheelMesh,
                         link.dynamicPart, link.headlight);
            AppendRigEnd(out, "A", link.endA);
            AppendRigEnd(out, "B", link.endB);
            out += "\n";
        }
        for (int32_t w = 0; w < RigRow::kWheelCount; ++w)
            if (row.wheels[w].node)
                AppendFormat(out, "  wheel %d mesh %s\n", w, library.NameOf(row.wheels[w].node).c_str());
    }
}

void AppendRigParts(const VehicleRig& rig, std::string& out)
{
    // Each part is followed by its limbs, and the headlights come after all parts. The swing
    // amplitude is printed with nine decimals, enough to tell apart two floats that %g would show
    // alike.
    for (size_t i = 0; i < rig.dynamicParts.size(); ++i) {
        const RigDynamicPart& p = rig.dynamicParts[i];
        AppendFormat(out,
                   "part %zu #%08X node #%08X autostart %d adopt %d box %d swing %.9f axis %g %g %g spin %g axis %g %g "
                   "%g lock %g %g %g limbs %zu\n",
                   i, p.nameKey, p.nodeKey, p.autostart, p.adopt, p.boxLimited, static_cast<double>(p.swingAmplitude),
                   static_cast<double>(p.swingAxis.x), static_cast<double>(p.swingAxis.y),
                   static_cast<double>(p.swingAxis.z), static_cast<double>(p.spinRate),
                   static_cast<double>(p.spinAxis.x), static_cast<double>(p.spinAxis.y),
                   static_cast<double>(p.spinAxis.z), static_cast<double>(p.axisLock.x),
                   static_cast<double>(p.axisLock.y), static_cast<double>(p.axisLock.z), p.limbs.size());
        for (const RigLimb& limb : p.limbs)
            AppendFormat(out, "  limb rest %g %g %g radius %g gravity %g damping %g spring %g\n",
                       static_cast<double>(limb.restPoint.x), static_cast<double>(limb.restPoint.y),
                       static_cast<double>(limb.restPoint.z), static_cast<double>(limb.restRadius),
                       static_cast<double>(limb.gravity), static_cast<double>(limb.damping),
                       static_cast<double>(limb.spring));
    }
    for (const RigHeadlight& light : rig.headlights)
        AppendFormat(out, "headlight #%08X word #%08X\n", light.nameKey, light.wordKey);
}

void AppendRigPlacements(const VehicleRig& rig, const RigToolLibrary& library, std::string& out)
{
    // Widens the three floats to double for the variadic format call.
    const auto vector = [](const Vec3f& v) { return std::array<double, 3>{v.x, v.y, v.z}; };
    // Reads the positions and rotations that PlaceRigToolRows left in the links and wheels, so it
    // has to run after that.
    for (size_t r = 0; r < rig.rows.size(); ++r) {
        const RigRow& row = rig.rows[r];
        for (size_t i = 0; i < row.links.size(); ++i) {
            const RigLink& link = row.links[i];
            const auto p = vector(link.placedPosition);
            const Quat& q = link.placedRotation;
            AppendFormat(out, "placed row %zu link %zu %s at %.4f %.4f %.4f turn %.4f %.4f %.4f %.4f\n", r, i,
                       library.NameOf(link.linkNode).c_str(), p[0], p[1], p[2], static_cast<double>(q.x),
                       static_cast<double>(q.y), static_cast<double>(q.z), static_cast<double>(q.w));
        }
        for (int32_t w = 0; w < RigRow::kWheelCount; ++w) {
            if (row.wheels[w].node == nullptr)
                continue;
            const auto p = vector(row.wheels[w].position);
            const Quat& q = row.wheels[w].rotation;
            AppendFormat(out, "placed row %zu wheel %d at %.4f %.4f %.4f turn %.4f %.4f %.4f %.4f\n", r, w, p[0], p[1],
                       p[2], static_cast<double>(q.x), static_cast<double>(q.y), static_cast<double>(q.z),
                       static_cast<double>(q.w));
        }
    }
}

/// Every row placed once, the vehicle standing at the origin.
void PlaceRigToolRows(Skel_Z& skel, Node_Z& vehicle)
{
    auto context = std::make_unique<DrawContext>();
    for (int32_t level = 0; level < skel.GetRig().GetRowCount(); ++level) {
        // Each level has its own stale bit: level 0 uses kFlagLinksStale itself and level 1 the
        // next bit up. It is set before the setup call so that the links of that level count as
        // still to be placed.
        skel.AddFlags(Skel_Z::kFlagLinksStale << level);
        context->currentNode = &vehicle;
        context->lodLevel = level;
        skel.SetupLocalLinks(*context, false, false);
    }
}

/// Builds the skeleton and its rig inside the tool's own managers, then lists it.
int BuildAndListRig(const SkelText& skeleton, RigToolLibrary& library, const std::vector<RigToolDefine>& defines,
                    std::string& out, std::string& error)
{
    ClassManager_Z classes;
    classes.Init();
    classes.RegisterClass(nullptr, "UserDefine_Z", &Construct<UserDefine_Z>);
    ClassManager_Z* previousClasses = gData.classManager;
    gData.classManager = &classes;
    // The defines must exist as named objects before SetupRig runs. They are created in list
    // order, those of the skeleton text ahead of those of the rig text.
    for (const RigToolDefine& define : defines) {
        const Handle_Z handle = classes.NewNamedObject(NameKeyOf("UserDefine_Z"), NameKeyOf(define.name.c_str()));
        static_cast<UserDefine_Z*>(classes.Resolve(handle))->SetText(define.text);
    }
    int code = 0;
    {
        // This inner block destroys the skeleton and the vehicle while the temporary class manager
        // is still installed; only then is the previous one put back.
        std::vector<uint8_t> bytes;
        ByteWriter writer(bytes);
        // The parsed payload is written to its stored form and read back, so the skeleton is
        // filled by its ordinary Load. The buffer has to live as long as the reader that points
        // into it.
        SkelLoad_Z::Write(writer, skeleton.payload);
        ByteReader reader(bytes.data(), bytes.size());
        Skel_Z skel;
        if (skel.Load(reader)) {
            skel.LinkHandles();
            Node_Z vehicle;
            vehicle.Update();
            // Both levels are built on the same vehicle node and draw their clones from the same
            // library.
            skel.SetupRig(&vehicle, 0, &library);
            skel.SetupRig(&vehicle, 1, &library);
            // Rows and parts are listed as SetupRig left them, before placing writes to the links.
            AppendRigRows(skel.GetRig(), library, out);
            AppendRigParts(skel.GetRig(), out);
            PlaceRigToolRows(skel, vehicle);
            AppendRigPlacements(skel.GetRig(), library, out);
        } else {
            error += ">? the skeleton does not read\n";
            code = 1;
        }
    }
    gData.classManager = previousClasses;
    return code;
}

} // namespace

int DumpRigFiles(const std::string& skeletonPath, const std::string& rigPath, std::string& out, std::string& error)
{
    std::string skeletonText;
    std::string rigText;
    // The second file is not opened when the first one fails, so error holds one message at most.
    if (!ReadRigToolText(skeletonPath, skeletonText, error) || !ReadRigToolText(rigPath, rigText, error))
        return 1;
    SkelText skeleton;
    std::string parseError;
    if (!SkelText::Parse(skeletonText, skeleton, parseError)) {
        error += parseError + " (" + skeletonPath + ")\n";
        return 1;
    }
    // Declared outside BuildAndListRig so that the cloned nodes are still alive when the skeleton
    // there is destroyed.
    RigToolLibrary library;
    // The user defines of the skeleton's own rig lines, then those of the rig text.
    std::vector<RigToolDefine> defines;
    for (const SkelText::Define& define : skeleton.defines)
        defines.push_back({define.name, define.text});
    if (!ParseRigToolText(rigText, library, defines, error))
        return 1;
    // The matrix pool and the animation manager are local, and gData points to them only around
    // the call below. No return may be added between the swap and the restore, or gData would keep
    // pointers to dead locals.
    Mat4x4Buffer_Z pool;
    AnimationManager_Z animations;
    Mat4x4Buffer_Z* previousPool = gData.matrixBuffer1;
    AnimationManager_Z* previousManager = gData.animationManager;
    gData.matrixBuffer1 = &pool;
    gData.animationManager = &animations;
    const int code = BuildAndListRig(skeleton, library, defines, out, error);
    gData.animationManager = previousManager;
    gData.matrixBuffer1 = previousPool;
    return code;
}
