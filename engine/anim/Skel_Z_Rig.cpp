/*
 * Builds a vehicle's rig from text lines stored in the user defines of its bones, and looks after
 * the headlights and light materials that come with it. SetupRig drives the work for one level: at
 * level 0 it first reads the root bone's dynamic parts and headlights, then the lines of the bones
 * at any level. The links read are put in order, given cloned nodes and stored as a row of
 * rig.rows. Level 0 should be set up first, because links at other levels can point into the
 * headlight list that it fills.
 */
#include "engine/anim/RigDynamicPartReader.h"
#include "engine/anim/RigLibrary.h"
#include "engine/anim/RigLineTokens.h"
#include "engine/anim/RigLinkReader.h"
#include "engine/anim/Skel_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/UserDefine_Z.h"

#include <string>
#include <utility>
#include <string_view>

namespace {

/// Bone-name slots of the six wheel bones, in wheel index order.
constexpr int32_t kRigWheelSlots[VehicleRig::kWheelCount] = {27, 29, 28, 30, 32, 31};

/// One rig set-up at a time in the process: cloning a rig's meshes can load a vehicle whose
/// own set-up must not start inside this one.
bool rigSetupBusy = false;

// The view points into the text of the define and has no terminating zero; it stops before the
// newline or at GetLineEnd.
std::string_view RigLineAt(const UserDefine_Z& define, const char* line)
{
    const char* end = line;
    while (end < define.GetLineEnd() && *end != '\n')
        ++end;
    return {line, static_cast<size_t>(end - line)};
}

void LogRigLine(const char* format, std::string_view line)
{
    // The copy supplies the terminating zero that %s needs, which a string_view does not promise.
    const std::string text(line);
    LogF(kLogChannel, 0, format, text.c_str());
}

UserDefine_Z* RigUserDefineOf(const BoneNode_Z& bone)
{
    ClassManager_Z* classes = gData.classManager;
    return classes ? dynamic_cast<UserDefine_Z*>(classes->Resolve(bone.userDefine)) : nullptr;
}

/// Replaces a mesh reference by the index of the first listed link with that mesh.
void ResolveRigReference(const std::vector<RigPendingLink>& listed, int32_t& reference, bool& resolved)
{
    if (resolved)
        return;
    for (size_t i = 0; i < listed.size(); ++i)
        if (listed[i].meshKey != 0 && listed[i].meshKey == static_cast<NameKey_Z>(reference)) {
            reference = static_cast<int32_t>(i);
            resolved = true;
            return;
        }
}

/// Moves every record whose mesh references all name earlier links into the list, in passes
/// while the waiting list shrinks; what never resolves is logged and dropped.
void ResolveRigLinks(std::vector<RigPendingLink>& listed, std::vector<RigPendingLink>& waiting, int32_t level)
{
    // Suppose the body is at index 0, A needs B and B needs the body. The first pass leaves A
    // waiting and moves B to index 1; the second finds B and moves A to index 2. A moved link thus
    // refers only to lower indices, while links that need each other never leave the waiting list.
    for (bool moved = true; moved;) {
        moved = false;
        for (size_t i = 0; i < waiting.size(); ++i) {
            RigPendingLink& record = waiting[i];
            ResolveRigReference(listed, record.link.endA.mesh, record.endAResolved);
            ResolveRigReference(listed, record.link.endB.mesh, record.endBResolved);
            ResolveRigReference(listed, record.link.wheelMesh, record.wheelResolved);
            if (record.endAResolved && record.endBResolved && record.wheelResolved) {
                listed.push_back(std::move(record));
                waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(i));
                moved = true;
                // The erase shifts the waiting list, so the scan starts again from the front. Each
                // such restart removes one record, which means the loop must end.
                break;
            }
        }
    }
    for (const RigPendingLink& record : waiting) {
        const std::string text(record.link.lineText, static_cast<size_t>(record.link.lineLength));
        // An end that was resolved prints its list index here, and one that was not still prints
        // its mesh key.
        LogF(kLogChannel, 0, ">? Erreur %s Lod:%d LookAtAttached %d LinkOnAttached %d WheelAttachId %d", text.c_str(),
             level, record.link.endA.mesh, record.link.endB.mesh, record.link.wheelMesh);
    }
}

} // namespace

// Gives the place of the bone in kRigWheelSlots, so the bone in slot 29 is wheel 1. Any other
// bone, or null, gives -1.
int32_t Skel_Z::WheelIndexOfBone(const BoneNode_Z* bone) const
{
    if (bone == nullptr)
        return -1;
    for (int32_t w = 0; w < VehicleRig::kWheelCount; ++w)
        if (GetBoneBySlot(kRigWheelSlots[w]) == bone)
            return w;
    return -1;
}

void Skel_Z::SetHeadlightsVisible(bool visible)
{
    for (size_t i = rig.headlights.size(); i-- > 0;)
        if (Node_Z* node = rig.headlights[i].node) {
            if (visible)
                node->flags &= ~Node_Z::kHidden;
            else
                node->flags |= Node_Z::kHidden;
        }
}

// One hidden headlight is enough for false. Without any headlight nodes the answer is true.
bool Skel_Z::AreHeadlightsVisible() const
{
    for (const RigHeadlight& headlight : rig.headlights)
        if (headlight.node && (headlight.node->flags & Node_Z::kHidden) != 0)
            return false;
    return true;
}

// Searches the first row only, so the node returned belongs to level 0 whatever level is being
// drawn. It can be null even for a matching link, if that link got no node.
Node_Z* Skel_Z::FindLinkNodeOfPart(int32_t part) const
{
    if (part < 0 || rig.rows.empty())
        return nullptr;
    for (const RigLink& link : rig.rows[0].links)
        if (link.dynamicPart == part)
            return link.linkNode;
    return nullptr;
}

void Skel_Z::ReleaseRigPartBuffers()
{
    rig.vehicleRecords.clear();
    rig.Reset();
    Renderer_Z* renderer = gData.renderer;
    if (renderer == nullptr)
        return;
    // The link meshes are rebuilt from their payloads when the vehicle is set up again.
    for (RigRow& row : rig.rows)
        for (RigLink& link : row.links)
            if (link.linkNode != nullptr)
                if (auto* object = dynamic_cast<NodeObject_Z*>(link.linkNode->object))
                    object->ReleaseVertexBuffers(*renderer);
}

void Skel_Z::SetupRig(Node_Z* rigNode, int32_t level, RigLibrary* library)
{
    // A nested call returns here with nothing done, so the vehicle it was meant for gets no row
    // from that call.
    if (rigSetupBusy || level < 0)
        return;
    rigSetupBusy = true;
    // The root lines are read once, with level 0, and before the bone lines because a link's
    // headlight is an index into the list they fill.
    if (level == 0)
        ReadRootRigLines(rigNode, library);
    rig.rigNode = rigNode;
    // The row is put together apart from rig.rows and stored only when its nodes are known.
    RigRow scratch;
    NameKey_Z wheelMeshes[VehicleRig::kWheelCount] = {};
    std::vector<RigPendingLink> listed;
    std::vector<RigPendingLink> waiting;
    ReadBoneRigLines(library, level, wheelMeshes, listed, waiting);
    // Has to run before the nodes are cloned, since it settles which links stay and in what order.
    // The mesh references are indices into that order, so the loop below must keep it.
    ResolveRigLinks(listed, waiting, level);
    for (int32_t w = 0; w < VehicleRig::kWheelCount; ++w)
        if (wheelMeshes[w] != 0 && library)
            scratch.wheels[w].node = library->CloneObjectNode(wheelMeshes[w], rigNode);
    for (RigPendingLink& record : listed) {
        RigLink& link = record.link;
        const int32_t ownerWheel = WheelIndexOfBone(link.ownerBone);
        // A value of -1 means that the line named no wheel, so the wheel of the owner bone is
        // used. That is again -1 if the owner is not a wheel bone.
        if (link.firstExtraWheel == -1)
            link.firstExtraWheel = ownerWheel;
        if (link.secondExtraWheel == -1)
            link.secondExtraWheel = ownerWheel;
        if (record.meshKey != 0 && library)
            link.linkNode = library->CloneObjectNode(record.meshKey, rigNode);
        else if (record.meshKey == 0 && link.headlight >= 0)
            link.linkNode = rig.headlights[static_cast<size_t>(link.headlight)].node;
        scratch.links.push_back(link);
    }
    // A vehicle with no rows and no links gets no row at all, so rig.rows stays empty and
    // SetupLocalLinks returns at once. If rows exist already, an empty result is still stored.
    if (!rig.rows.empty() || !scratch.links.empty()) {
        // Lower levels that are missing are filled with empty rows: level 2 on an empty rig makes
        // three. The reference to the row is taken after the resize, which can move the rows in
        // memory.
        if (rig.rows.size() < static_cast<size_t>(level) + 1)
            rig.rows.resize(static_cast<size_t>(level) + 1);
        RigRow& row = rig.rows[static_cast<size_t>(level)];
        for (int32_t w = 0; w < VehicleRig::kWheelCount; ++w)
            row.wheels[w] = scratch.wheels[w];
        row.links = std::move(scratch.links);
        if (level == 0 && rigNode != nullptr)
            PlaceFirstRigRow(*rigNode);
        // Runs again for each stored row, so that the new meshes also get the light materials
        // cloned for earlier ones.
        SetupLightMaterials();
    }
    rigSetupBusy = false;
}

// Makes sure the four light materials are cloned and bound, then gives two of them a fixed first
// component in colour2. That value replaces the result of the general glow factor and is the same
// however often this runs.
void Skel_Z::SetupLightMaterials()
{
    for (const char* name : {"LIGHT_BACK", "LIGHT_POSITION", "LIGHT_STOP", "LIGHT_HEAD"})
        SetupLightMaterial(NameKeyOf(name));
    // Position lights glow less than stop lights.
    const std::pair<const char*, float> glows[] = {{"LIGHT_POSITION", 6.0f}, {"LIGHT_STOP", 25.0f}};
    for (const auto& [name, glow] : glows)
        if (auto* material = dynamic_cast<Material_Z*>(FindLightMaterial(NameKeyOf(name)).Get()))
            material->colour2[0] = glow;
}

// Gives the rig its own brighter copy of one light material and binds it on the link meshes of all
// rows. The copy is made once and found again by its key, so later calls only bind it and do not
// multiply the glow a second time.
void Skel_Z::SetupLightMaterial(NameKey_Z key)
{
    constexpr float kLightGlow = 5.0f;
    Handle_Z clone = FindLightMaterial(key);
    for (size_t r = 0; r < rig.rows.size() && !clone; ++r)
        for (const RigLink& link : rig.rows[r].links) {
            const auto* mesh = link.linkNode ? dynamic_cast<const NodeObject_Z*>(link.linkNode->object) : nullptr;
            auto* material = mesh ? dynamic_cast<Material_Z*>(mesh->FindMaterial(key).Get()) : nullptr;
            if (material == nullptr)
                continue;
            material->Clone(clone);
            if (auto* copy = dynamic_cast<Material_Z*>(clone.Get())) {
                // Scaling the copy leaves the source material as it was; a component of 0.4
                // becomes 2.
                for (float& component : copy->colour2)
                    component *= kLightGlow;
                rig.lightMaterials.push_back(clone);
            }
            // Only the first mesh in a row that has the material is tried. If cloning gave no
            // handle, the outer loop goes on to the next row.
            break;
        }
    if (!clone)
        return;
    for (RigRow& row : rig.rows)
        for (RigLink& link : row.links)
            if (auto* mesh = link.linkNode ? dynamic_cast<NodeObject_Z*>(link.linkNode->object) : nullptr)
                mesh->BindMaterial(link.linkNode->datas, key, clone);
}

// The key is compared with that of the copy itself. An empty handle means that no copy exists yet.
Handle_Z Skel_Z::FindLightMaterial(NameKey_Z key) const
{
    for (Handle_Z material : rig.lightMaterials)
        if (const BaseObject_Z* object = material.Get(); object && object->GetNameKey() == key)
            return material;
    return Handle_Z();
}

void Skel_Z::PlaceFirstRigRow(Node_Z& rigNode)
{
    // The new row is placed once at once, whatever the loaded stale bits say, so that its nodes
    // and the vehicle's bounds are right before the first frame draws them.
    rigNode.Update();
    // The unshifted flag is the bit of level 0, and without it PlaceRigRow would return at once.
    AddFlags(kFlagLinksStale);
    PlaceRigRow(rigNode, 0);
    // Needs the link nodes in their final place, so it follows the placing.
    MergeRigRowBounds(rigNode, 0);
}

// Sorts the lines of the bones into links, links that wait for others and wheel meshes. The walk
// goes by slot and then by line, which also sets the order of the listed links. The caller passes
// wheelMeshes with one zeroed entry for each wheel.
void Skel_Z::ReadBoneRigLines(RigLibrary* library, int32_t level, NameKey_Z* wheelMeshes,
                              std::vector<RigPendingLink>& listed, std::vector<RigPendingLink>& waiting)
{
    for (uint32_t slot = 0; slot < bonesBySlot.GetCount(); ++slot) {
        BoneNode_Z* bone = bonesBySlot[slot];
        UserDefine_Z* define = bone ? RigUserDefineOf(*bone) : nullptr;
        if (define == nullptr)
            continue;
        // The reading position is kept in the define, and the same lines are read again for other
        // levels, so each reading starts from the top.
        define->Rewind();
        while (const char* start = define->NextLine()) {
            const std::string_view text = RigLineAt(*define, start);
            RigBoneLine read = ReadRigBoneLine(*this, library, *bone, RigLineTokens::Split(text), level);
            // The link keeps a pointer into the define's text and not a copy, so that text has to
            // outlive any use of it.
            read.pending.link.lineText = start;
            read.pending.link.lineLength = static_cast<int32_t>(text.size());
            switch (read.kind) {
            case RigBoneLine::Kind::None:
                break;
            case RigBoneLine::Kind::Unknown:
                LogRigLine(">? Erreur UserDefine %s", text);
                break;
            case RigBoneLine::Kind::Dropped:
                LogRigLine(">? Erreur %s", text);
                break;
            case RigBoneLine::Kind::Link:
                listed.push_back(std::move(read.pending));
                break;
            case RigBoneLine::Kind::OtherLink:
                waiting.push_back(std::move(read.pending));
                break;
            case RigBoneLine::Kind::Wheel:
                // The first line that names a mesh for a wheel wins, and later ones are ignored.
                if (wheelMeshes[read.wheelIndex] == 0)
                    wheelMeshes[read.wheelIndex] = read.wheelMeshKey;
                break;
            }
        }
    }
}

// Adds one headlight from a root line of at least three tokens: the tagged name, a second name and
// the light to clone. The caller has already matched the V:HEADLIGHT: prefix, so the first token
// is long enough for the six characters skipped below.
void Skel_Z::ReadRigHeadlight(const RigLineTokens& line, Node_Z* rigNode, RigLibrary* library,
                               std::string_view text)
{
    if (line.Count() < 3) {
        LogRigLine(">? Erreur %s", text);
        return;
    }
    const NameKey_Z lightKey = NameKeyOf(line[2].c_str());
    Node_Z* node = library && library->HasObject(lightKey, RigLibrary::kOmniLightType)
                       ? library->CloneLightNode(lightKey, rigNode)
                       : nullptr;
    // A missing library, an unknown light and a failed clone all end here. No entry is added, so
    // the next headlight takes this index.
    if (node == nullptr) {
        LogRigLine(">? Erreur %s non definit dans le Root", line[2]);
        return;
    }
    // "V:HEADLIGHT:" less its first six characters: "LIGHT:" and the name.
    rig.headlights.push_back({NameKeyOf(line[0].c_str() + 6), NameKeyOf(line[1].c_str()), node});
}

// Reads the dynamic parts and headlights from the root bone's define into the rig. Lines with
// other tags are passed over without a message.
void Skel_Z::ReadRootRigLines(Node_Z* rigNode, RigLibrary* library)
{
    BoneNode_Z* root = GetRoot();
    UserDefine_Z* define = root ? RigUserDefineOf(*root) : nullptr;
    if (define == nullptr)
        return;
    define->Rewind();
    while (const char* start = define->NextLine()) {
        const std::string_view text = RigLineAt(*define, start);
        const RigLineTokens line = RigLineTokens::Split(text);
        // Blank lines have no first token, so they must be skipped before line[0] is read.
        if (line.Count() == 0)
            continue;
        if (RigTokenStartsWith(line[0], "V:DYN:")) {
            if (std::optional<RigDynamicPart> part = ReadRigDynamicPart(*this, line))
                rig.dynamicParts.push_back(std::move(*part));
            else
                LogRigLine(">? Erreur %s", text);
        } else if (RigTokenStartsWith(line[0], "V:HEADLIGHT:")) {
            ReadRigHeadlight(line, rigNode, library, text);
        }
    }
}
