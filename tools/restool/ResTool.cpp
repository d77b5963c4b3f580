/*
 * Loads the objects of a big file into a private engine environment and prints what they hold,
 * what they draw or what they answer to queries. The file commands share one path: check words,
 * build a ToolEnvironment, read and link the objects, then mostly look one up by the key of its
 * name and run engine code on it. The environment fills the global gData slots, so it must stand
 * before the load and outlive the loaded objects. The water map command needs neither file nor
 * environment. Answers go to out and faults to error; code 1 means an unusable file or object, 2
 * wrong words.
 */
#include "tools/restool/ResTool.h"

#include "engine/anim/AnimationManager_Z.h"
#include "engine/geometry/FlarePc_Z.h"
#include "engine/geometry/Lod_Z.h"
#include "engine/geometry/RotShapeData_Z.h"
#include "engine/geometry/RotShapePc_Z.h"
#include "engine/geometry/MeshData_Z.h"
#include "engine/geometry/MeshPc_Z.h"
#include "engine/io/BigFileHeaders_Z.h"
#include "engine/io/UnPack_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/main/EngineClasses.h"
#include "engine/main/EngineHooks.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/render/NullRenderer_Z.h"
#include "engine/render/PacketType.h"
#include "engine/render/RenderPackets.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/GroupEnvironment.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/WaterHeightMap_Z.h"
#include "engine/world/Graph_Z.h"
#include "platform/modules/PcClasses.h"
#include "platform/resources/SurfacePc_Z.h"
#include "tools/restool/ResToolGraph.h"
#include "tools/restool/ResToolQueries.h"

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

namespace {

// Also the error text for wrong words. It is assigned to the output strings directly and not
// passed through Append, whose buffer is far smaller than this text.
constexpr char kUsage[] =
    "usage: restool dump FILE [OBJECT] [--restream]   each object's class, name and list counts; --restream:\n"
    "                                          again after Minimize, a new read, Relink and PostLink\n"
    "       restool draw FILE NODE [--distance D] [--opacity A] [--context-flags F] [--mode M] [--camera X Y Z]\n"
    "                    [--viewport W H]      draws a node (or an object at distance D along +z) from a\n"
    "                                          camera at the origin looking along +z; prints its packets\n"
    "                                          and records (a flare's node faces the camera)\n"
    "       restool cast FILE NODE OX OY OZ DX DY DZ LENGTH      segment cast: the hit recorded\n"
    "       restool sweep FILE NODE OX OY OZ DX DY DZ LENGTH RADIUS   swept sphere: the hit recorded\n"
    "       restool contacts FILE NODE CX CY CZ R                sphere contacts\n"
    "       restool triangles|boxes|spheres FILE NODE CX CY CZ R  the collision shapes the sphere reaches\n"
    "       restool curvepoint FILE NODE OX OY OZ DX DY DZ LENGTH  nearest path-curve point\n"
    "       restool curvelength FILE NODE CURVE T      a path curve's length from its start to T, and\n"
    "                                          its point there\n"
    "       restool curveparam FILE NODE CURVE LENGTH  the curve's parameter at that length, and its point\n"
    "                    each query on the node (or an object on a node at the identity), with\n"
    "                    [--include HIGH:LOW] (default 0x1C0:0xFFFFFFFF) [--exclude HIGH:LOW] (0:0)\n"
    "       restool tessellate FILE SURFACE PATCH LEVEL   the patch's vertices at level 1 to 8: position,\n"
    "                                          normal bytes, both texture pairs, colour\n"
    "       restool graph FILE GRAPH LEVEL search START [--reverse] [--mask M] [--recompute]\n"
    "                                          every vertex's distance from START (links weigh 1)\n"
    "       restool graph FILE GRAPH LEVEL nearest X Y Z MASK   the vertex nearest the point\n"
    "       restool graph FILE GRAPH LEVEL cells                the level's cell grid\n"
    "       restool watermap [--time T] [--amplitude A] [--speed S] [--slope K]   the 81 vertices (normal,\n"
    "                                          height) that a water height map's update writes at clock T\n"
    "       restool lod FILE NODE DISTANCE...  per distance of the camera from the node (or from a\n"
    "                                          level-of-detail object at the identity): the wanted\n"
    "                                          level, the chosen one (-1: none) and the opacity\n"
    "       restool --help | -h                this text\n";
// The low byte is 0x4E, 'N', so the four letters stand in reading order when the word is stored
// little-endian.
constexpr uint32_t kNameTableMagic = 0x454D414Eu;   // the big-file writer's "NAME" table

// Adds formatted text to out, at most 511 characters a call, as vsnprintf cuts what does not fit
// the buffer together with its end mark. The attribute lets the compiler check the arguments
// against the format: the format is parameter 2 and the values start at 3.
[[gnu::format(printf, 2, 3)]] void Append(std::string& out, const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    out += text;
}

/// The null renderer, telling each packet it hands out and each record it is asked for.
class PrintingRenderer : public NullRenderer_Z {
public:
    explicit PrintingRenderer(std::string& out) : out(out) {}
    ObjConstant_Z* AllocPacket(PacketType type) override
    {
        ObjConstant_Z* packet = NullRenderer_Z::AllocPacket(type);
        // The caller fills the packet after this returns, so just the pointer is kept here; Draw
        // prints the registers once the object has finished drawing.
        packets.push_back({type, packet});
        return packet;
    }
    int32_t BeginDrawRecord(PrimitiveRecord* primitive, uint8_t option) override
    {
        return Print(NullRenderer_Z::BeginDrawRecord(primitive, option), -1);
    }
    int32_t BeginChainedDrawRecord(int32_t previous, PrimitiveRecord* primitive, uint8_t option) override
    {
        // The plain BeginDrawRecord of the base serves chained records too, so the link to the
        // previous record shows in the printed line alone. Unchained records print -1 there.
        return Print(NullRenderer_Z::BeginDrawRecord(primitive, option), previous);
    }

    std::vector<std::pair<PacketType, ObjConstant_Z*>> packets;
    // Borrowed from the LoadedFile in Draw, which sets it after the load. While it is null,
    // materials print as "-".
    std::map<NameKey_Z, std::string>* names = nullptr;

private:
    // Prints the draw state as it stands when the record begins and passes the index through, so
    // that an override can print and return in one expression. A material shows as "-" when none
    // is set and as "?" when its key is not in the name table.
    int32_t Print(int32_t index, int32_t previous)
    {
        const DrawState& s = GetDrawState();
        std::string materialName = "-";
        if (s.material != nullptr && names != nullptr) {
            const auto name = names->find(s.material->GetNameKey());
            materialName = name != names->end() ? name->second : "?";
        }
        Append(out, "record %d kind %u state 0x%X distance %g material %s chain %d\n", index, s.drawKind,
               s.renderStateMask, static_cast<double>(s.depthKey), materialName.c_str(), previous);
        return index;
    }
    std::string& out;
};

/// The engine's slots as restool needs them: a class manager with the engine's and the PC's
/// classes, the two matrix pools, the animation manager's name tables and a renderer.
class ToolEnvironment {
public:
    explicit ToolEnvironment(std::unique_ptr<Renderer_Z> withRenderer, int32_t width, int32_t height)
        : renderer(std::move(withRenderer))
    {
        classes.Init();
        // The slots receive addresses of this object's own members and of what they own. Loading
        // and drawing reach the engine's parts through gData, so the slots are filled before a
        // command touches a file.
        gData.classManager = &classes;
        gData.matrixBuffer1 = &matrices[0];
        gData.matrixBuffer2 = &matrices[1];
        animations = std::make_unique<AnimationManager_Z>();
        gData.animationManager = animations.get();
        // These two slots point into the animation manager itself, which is why the destructor
        // clears them before it destroys the manager.
        gData.animChannelNames = &animations->MorphNames();
        gData.animSlotNames = &animations->BoneNames();
        gData.animationTables = animations.get();
        renderer->Init(width, height);
        gData.renderer = renderer.get();
        // The hooks are copied and one field is changed, so the other hooks keep their values.
        // This comes before RegisterEngineClasses so that the registration can find the hook for
        // the PC's classes.
        EngineHooks hooks = GetEngineHooks();
        hooks.registerPlatformClasses = &RegisterPcClasses;
        SetEngineHooks(hooks);
        RegisterEngineClasses(classes);
    }
    // Takes the environment down in an order that leaves no slot pointing to something destroyed.
    // The loaded objects go first, while the renderer, the matrix pools and the animation manager
    // are still there for their destructors to use.
    ~ToolEnvironment()
    {
        for (uint32_t index = 0; index < classes.GetEntryCount(); ++index) {
            const HandleManager_Z::Entry& entry = classes.GetEntry(index);
            // Free entries hold no object and are passed over. The handle is rebuilt from the
            // index and the entry's present generation, since no list of handles is kept here;
            // this also catches the objects of a load that failed halfway.
            if (entry.object && entry.generation != 0)
                classes.Delete(Handle_Z::Make(index, entry.generation), false);
        }
        // From here on each gData slot is cleared before the part behind it is destroyed: the
        // renderer, then the animation manager with its name tables, then the members that go
        // after this body ends.
        renderer->Close();
        gData.renderer = nullptr;
        renderer.reset();
        gData.animSlotNames = gData.animChannelNames = nullptr;
        gData.animationTables = nullptr;
        gData.animationManager = nullptr;
        animations.reset();
        gData.matrixBuffer1 = gData.matrixBuffer2 = nullptr;
        gData.classManager = nullptr;
    }
    // A copy would leave gData pointing at the members of the first object, and two destructors
    // would clear the same slots.
    ToolEnvironment(const ToolEnvironment&) = delete;
    ToolEnvironment& operator=(const ToolEnvironment&) = delete;

    ClassManager_Z classes;

private:
    Mat4x4Buffer_Z matrices[2];
    std::unique_ptr<AnimationManager_Z> animations;
    std::unique_ptr<Renderer_Z> renderer;
};

// What is remembered of one object of the file: its handle in the class manager, which owns the
// object, and the two keys from its header, which the dump prints as names.
struct LoadedObject {
    Handle_Z handle;
    NameKey_Z classKey = 0;
    NameKey_Z nameKey = 0;
    // The unpacked bytes, kept after the load because Restream reads them a second time.
    std::vector<uint8_t> payload;
};

// The objects in file order with the names for their keys. It holds handles and no ownership, so
// it is of use only as long as the environment whose class manager made the objects.
struct LoadedFile {
    std::vector<LoadedObject> objects;
    // Stays empty when the file carries no name table; NameOf then prints the keys themselves.
    std::map<NameKey_Z, std::string> names;

    std::string NameOf(NameKey_Z key) const
    {
        const auto it = names.find(key);
        if (it != names.end())
            return it->second;
        // A key without a name prints as '#' and eight hexadecimal digits, for example 0x1A2B as
        // #00001A2B. With the end mark that takes 10 of the 16 bytes.
        char text[16];
        std::snprintf(text, sizeof(text), "#%08X", key);
        return text;
    }
};

// Reads the optional table behind the last block: the magic word, a count, then for each entry a
// key, a length and that many characters. Another word in the magic's place is no fault and leaves
// names as it was. When a key comes twice the first name stays, because emplace does not
// overwrite.
void ReadNameTable(const uint8_t* bytes, size_t size, std::map<NameKey_Z, std::string>& names)
{
    ByteReader reader(bytes, size);
    if (reader.ReadU32() != kNameTableMagic)
        return;
    const uint32_t count = reader.ReadU32();
    // The count comes from the file, so the loop also ends as soon as a read runs past the data.
    for (uint32_t i = 0; i < count && !reader.Failed(); ++i) {
        const NameKey_Z key = reader.ReadU32();
        const uint32_t length = reader.ReadU32();
        if (const uint8_t* text = reader.ReadSpan(length))
            names.emplace(key, std::string(reinterpret_cast<const char*>(text), length));
    }
}

/// The object's payload as the loader hands it over: unpacked when it is stored packed.
bool PayloadOf(const BigFileObjectHeader& object, const uint8_t* stored, std::vector<uint8_t>& out)
{
    if (!object.IsPacked()) {
        out.assign(stored, stored + object.unpackedSize);
        return true;
    }
    // The decoder is given kSpareBytes of room beyond the payload and told the full size as its
    // limit. The second resize takes these bytes off again, so a payload of 1000 bytes is decoded
    // into 1000 + kSpareBytes and handed on as exactly 1000, even when decoding fails.
    out.resize(object.unpackedSize + UnPack_Z::kSpareBytes);
    const bool ok = UnPack_Z::Decode(stored, object.packedSize, out.data(), object.unpackedSize, out.size()) ==
                    LzStatus::Ok;
    out.resize(object.unpackedSize);
    return ok;
}

// Used for the first load and again by Restream. The reader ends with the payload, so an object
// cannot read into its neighbour's bytes.
bool ReadPayload(BaseObject_Z& object, const std::vector<uint8_t>& payload)
{
    ByteReader reader(payload.data(), payload.size());
    return object.Load(reader);
}

/// Makes every object of the file and reads it, then runs the two after-load passes.
bool LoadFile(ClassManager_Z& classes, const std::vector<uint8_t>& bytes, LoadedFile& file, std::string& error)
{
    BigFileHeader header;
    // The header has to pass both tests before its block sizes are used, because the walks below
    // add them to raw pointers.
    if (!ReadBigFileHeader(bytes.data(), bytes.size(), header) || FindBigFileHeaderFault(header, bytes.size())) {
        error = ">? not a big file, or its header does not hold together\n";
        return false;
    }
    // The name table stands behind the last block, so the block sizes are summed first: blocks of
    // 2048 and 4096 bytes put it at kBytes + 6144. Reading it ahead of the objects lets the
    // messages below give names instead of bare keys.
    size_t offset = BigFileHeader::kBytes;
    for (uint32_t b = 0; b < header.blockCount; ++b)
        offset += BigFileHeader::ReadBytesOf(header.blocks[b]);
    ReadNameTable(bytes.data() + offset, bytes.size() - offset, file.names);
    offset = BigFileHeader::kBytes;
    for (uint32_t b = 0; b < header.blockCount; ++b) {
        const uint32_t blockBytes = BigFileHeader::ReadBytesOf(header.blocks[b]);
        // Position inside the block, counted from the block's start. The reader below gets just
        // the rest of the block, so a damaged header cannot reach into the next one.
        size_t cursor = 0;
        for (uint32_t i = 0; i < header.blocks[b].objectCount; ++i) {
            ByteReader reader(bytes.data() + offset + cursor, blockBytes - cursor);
            const BigFileObjectHeader object = ReadBigFileObjectHeader(reader);
            if (reader.Failed() || FindBigFileObjectFault(object, blockBytes - cursor)) {
                Append(error, ">? object %u of block %u does not hold together\n", i, b);
                return false;
            }
            // An object is stored as its header, then keySize bytes of key data, then the payload,
            // packed or not. This points at the key data.
            const uint8_t* key = bytes.data() + offset + cursor + BigFileObjectHeader::kBytes;
            LoadedObject loaded{classes.NewNamedObject(object.classKey, object.nameKey), object.classKey,
                                object.nameKey, {}};
            BaseObject_Z* made = classes.Resolve(loaded.handle);
            ByteReader keyReader(key, object.keySize);
            // The order of the tests matters: the object must exist, its key data is read next,
            // then the payload is unpacked into loaded, and Load gets it last. The first failure
            // skips the rest. An object without key data passes the key step untouched, and one
            // without a payload is not loaded.
            const bool read = made != nullptr && (object.keySize == 0 || made->ReadKey(keyReader)) &&
                              PayloadOf(object, key + object.keySize, loaded.payload) &&
                              (!object.HasPayload() || ReadPayload(*made, loaded.payload));
            // The objects made so far stay in the class manager, and the environment's destructor
            // deletes them.
            if (!read) {
                Append(error, ">? %s %s cannot be read\n", file.NameOf(object.classKey).c_str(),
                       file.NameOf(object.nameKey).c_str());
                return false;
            }
            file.objects.push_back(std::move(loaded));
            // bytesAfter carries the cursor over what follows the header, key data included,
            // however much of it the object has read.
            cursor += BigFileObjectHeader::kBytes + object.bytesAfter;
        }
        // The step is the block's full size and not the cursor, so bytes left over behind the last
        // object are skipped.
        offset += blockBytes;
    }
    // Linking waits until the whole file is read, because a handle may refer to an object that
    // stands later in it. PostLink has a pass of its own so that it finds the other objects linked
    // as well.
    for (const LoadedObject& object : file.objects)
        classes.Resolve(object.handle)->LinkHandles();
    for (const LoadedObject& object : file.objects)
        classes.Resolve(object.handle)->PostLink();
    return true;
}

// Joins the names of a list's objects with single blanks. A handle that leads to no object keeps
// its place as "-", so the entries still match the printed count: a list with a dead middle handle
// reads "A - B".
std::string NamesOf(const LoadedFile& file, const HandleList& list)
{
    std::string text;
    for (const Handle_Z handle : list) {
        const BaseObject_Z* object = handle.Get();
        text += text.empty() ? "" : " ";
        text += object != nullptr ? file.NameOf(object->GetNameKey()) : "-";
    }
    return text;
}

void DumpMesh(const LoadedFile& file, const MeshPc_Z& m, std::string& out)
{
    // The casts spell out the promotion to double that a float undergoes in a variadic call; %g
    // expects a double.
    Append(out, "  flags 0x%08X type %u fade-out %g fade-in %g volume %g maximum %g\n", m.flags, m.type,
           static_cast<double>(m.fadeDistance), static_cast<double>(m.fadeInDistance),
           static_cast<double>(m.volumeLength), static_cast<double>(m.maxDistance));
    Append(out, "  references %u [%s]\n", m.references.GetCount(), NamesOf(file, m.references).c_str());
    Append(out, "  materials %u [%s]\n", m.materials.GetCount(), NamesOf(file, m.materials).c_str());
    Append(out, "  points %u, point data %u, float triples %u, pairs %u, group lists %zu\n", m.points.GetCount(),
           m.attributes.GetCount(), m.floatTriples.GetCount(), m.pairs.GetCount(), m.groupLists.size());
    Append(out, "  spheres %u, boxes %u, tree nodes %u, triangles %u, edges %u, packed points %u\n",
           m.spheres.GetCount(), m.boxes.GetCount(), m.treeNodes.GetCount(), m.triangles.GetCount(),
           m.edges.GetCount(), m.packedPoints.GetCount());
    Append(out, "  vertex buffers %u, index buffers %u, primitives %zu, advertising surfaces %u\n",
           m.geometry.vertexBuffers.GetCount(), m.geometry.indexBuffers.GetCount(), m.primitives.size(),
           m.geometry.adSurfaces.GetCount());
    Append(out, "  morph nodes %u, morph words %u, morph half words %u, morph targets %zu\n",
           m.channels.nodes.GetCount(), m.channels.words32.GetCount(), m.channels.words16.GetCount(),
           m.channels.channels.size());
    // The printed number is the position in the array, counted from 0, here and for the primitives
    // below.
    for (size_t i = 0; i < m.groups.size(); ++i)
        Append(out, "  group %zu: indices %u, animation %u, value %u\n", i, m.groups[i].indices.GetCount(),
               m.groups[i].animationKey, m.groups[i].value);
    for (size_t i = 0; i < m.primitives.size(); ++i)
        Append(out, "  primitive %zu: format %u, triangles %u, material %d\n", i, m.primitives[i].declaration,
               m.primitives[i].primitiveCount, m.primitives[i].materialIndex);
}

void DumpFlare(const LoadedFile& file, const FlarePc_Z& f, std::string& out)
{
    Append(out, "  flags 0x%08X enabled %u elements %u vertex buffer %s\n", f.flags, f.enabled, f.elements.GetCount(),
           f.GetVertexBuffer() != nullptr ? "yes" : "no");
    for (uint32_t k = 0; k < f.elements.GetCount(); ++k) {
        const FlareElement& e = f.elements[k];
        // Null when the element links to nothing that exists; it is then printed as "-" and its
        // key is not asked for.
        const BaseObject_Z* linked = e.linked.Get();
        Append(out, "  element %u: colour (%g %g %g %g) size %g axis %g uv (%g %g %g %g %g %g %g %g) linked %s material %s\n",
               k, static_cast<double>(e.colour[0]), static_cast<double>(e.colour[1]), static_cast<double>(e.colour[2]),
               static_cast<double>(e.colour[3]), static_cast<double>(e.size), static_cast<double>(e.axisPosition),
               static_cast<double>(e.corners[0]), static_cast<double>(e.corners[1]), static_cast<double>(e.corners[2]),
               static_cast<double>(e.corners[3]), static_cast<double>(e.corners[4]), static_cast<double>(e.corners[5]),
               static_cast<double>(e.corners[6]), static_cast<double>(e.corners[7]),
               linked != nullptr ? file.NameOf(linked->GetNameKey()).c_str() : "-", e.material != nullptr ? "yes" : "no");
    }
}

void DumpRotShape(const LoadedFile& file, const RotShapePc_Z& r, std::string& out)
{
    Append(out, "  flags 0x%08X points %u, records %u, words %u, frames %u, pairs %u, near fade %g, variant %u\n",
           r.flags, r.points.GetCount(), r.attributes.GetCount(), r.pointWords.GetCount(), r.frames.GetCount(),
           r.pairs.GetCount(), static_cast<double>(r.nearFade), r.spriteVariant);
    Append(out, "  materials %u [%s]\n", r.materials.GetCount(), NamesOf(file, r.materials).c_str());
    // Points and words are separate arrays and may differ in length. With 4 points and 2 words,
    // points 2 and 3 print -1 as their word.
    for (uint32_t i = 0; i < r.points.GetCount(); ++i)
        Append(out, "  point %u: (%g %g %g) word %d\n", i, static_cast<double>(r.points[i].x),
               static_cast<double>(r.points[i].y), static_cast<double>(r.points[i].z),
               i < r.pointWords.GetCount() ? static_cast<int32_t>(r.pointWords[i]) : -1);
}

void DumpObjects(const LoadedFile& file, const std::string& only, std::string& out)
{
    for (const LoadedObject& loaded : file.objects) {
        const BaseObject_Z* object = loaded.handle.Get();
        // An empty name selects the whole file. Otherwise the keys are compared and not the texts,
        // so an object can be picked by name even when the file has no name table.
        if (object == nullptr || (!only.empty() && loaded.nameKey != NameKeyOf(only.c_str())))
            continue;
        Append(out, "%s %s\n", file.NameOf(loaded.classKey).c_str(), file.NameOf(loaded.nameKey).c_str());
        // Each class has its own test, and an object that matches none of them gets its class and
        // name line alone.
        if (const auto* mesh = dynamic_cast<const MeshPc_Z*>(object))
            DumpMesh(file, *mesh, out);
        if (const auto* flare = dynamic_cast<const FlarePc_Z*>(object))
            DumpFlare(file, *flare, out);
        if (const auto* shape = dynamic_cast<const RotShapePc_Z*>(object))
            DumpRotShape(file, *shape, out);
        if (const auto* data = dynamic_cast<const RotShapeData_Z*>(object))
            Append(out, "  flags 0x%08X entries %u\n", data->GetFlags(), data->records.GetCount());
        if (const auto* data = dynamic_cast<const MeshData_Z*>(object))
            Append(out, "  flags 0x%08X, silhouette vertices %u, second vertices %u, triangles %u, edges %u\n",
                   data->GetFlags(), data->silhouette.vertices.GetCount(), data->silhouette.secondVertices.GetCount(),
                   data->silhouette.triangles.GetCount(), data->silhouette.edges.GetCount());
    }
}

/// Drops each payload, reads it again and runs the passes of a streamed payload.
bool Restream(const LoadedFile& file, std::string& error)
{
    // The handles all come from a load that succeeded, so they are used without a test for null.
    // The key data is not read again and LinkHandles is not repeated; Relink takes its place.
    for (const LoadedObject& loaded : file.objects) {
        BaseObject_Z* object = loaded.handle.Get();
        object->Minimize();
        if (!loaded.payload.empty() && !ReadPayload(*object, loaded.payload)) {
            Append(error, ">? %s cannot be read again\n", file.NameOf(loaded.nameKey).c_str());
            return false;
        }
        object->Relink();
    }
    // As in LoadFile, PostLink waits for a second pass, when the payloads of the whole file are
    // back and relinked.
    for (const LoadedObject& loaded : file.objects)
        loaded.handle.Get()->PostLink();
    return true;
}

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& error)
{
    // A folder opens as a stream on this system and fails only when read, with an exception.
    std::error_code code;
    // Opened for a regular file alone. A missing path, a folder or a failed open all leave the
    // stream closed, so the one test below covers them; the error code argument turns a failed
    // lookup into false instead of an exception.
    std::ifstream in;
    if (std::filesystem::is_regular_file(path, code))
        in.open(path, std::ios::binary);
    if (!in.is_open()) {
        error = ">? cannot open " + path + "\n";
        return false;
    }
    try {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        error = ">? cannot read " + path + "\n";
        return false;
    }
    return true;
}

/// Reads the big file at `path` and loads every object of it into `classes` (LoadFile).
bool ReadAndLoadFile(const std::string& path, ClassManager_Z& classes, LoadedFile& file, std::string& error)
{
    std::vector<uint8_t> bytes;
    return ReadFileBytes(path, bytes, error) && LoadFile(classes, bytes, file, error);
}

// Takes a word only if strtod uses it whole: "2.5" and "1e3" pass, "2.5m" and an empty word do
// not. An index past the last word gives false, so callers can ask for a value without counting
// first. strtod also accepts "nan" and "inf", which is left to the callers' range tests.
bool Number(const std::vector<std::string>& words, size_t at, double& value)
{
    if (at >= words.size())
        return false;
    char* end = nullptr;
    value = std::strtod(words[at].c_str(), &end);
    return end != words[at].c_str() && *end == '\0';
}

// The options of draw with their defaults. They are doubles because Number writes doubles; Draw
// converts them to the engine's types.
struct DrawOptions {
    double distance = 0.0;
    double opacity = 1.0;
    double contextFlags = 0.0;
    double mode = 0.0;
    double camera[3] = {0.0, 0.0, 0.0};
    double viewport[2] = {640.0, 480.0};
};

// Reads options from word number at onwards, in whatever order they come; a repeated option
// overwrites the earlier value. False means an unknown option, a missing or malformed number, or a
// viewport out of range.
bool ParseDrawOptions(const std::vector<std::string>& words, size_t at, DrawOptions& o)
{
    while (at < words.size()) {
        const std::string& w = words[at];
        // Each row points into o and says how many numbers follow the option, so a new option
        // needs one row here and one field in DrawOptions.
        const struct {
            const char* name;
            double* values;
            size_t count;
        } options[] = {{"--distance", &o.distance, 1}, {"--opacity", &o.opacity, 1},
                       {"--context-flags", &o.contextFlags, 1}, {"--mode", &o.mode, 1},
                       {"--camera", o.camera, 3}, {"--viewport", o.viewport, 2}};
        bool known = false;
        for (const auto& option : options) {
            if (w != option.name)
                continue;
            for (size_t i = 0; i < option.count; ++i)
                if (!Number(words, at + 1 + i, option.values[i]))
                    return false;
            // Steps over the option and its numbers: "--camera 0 1 -5" at word 3 moves on to word
            // 7. w still refers to the old word, so the remaining rows cannot match the next
            // option in this round.
            at += 1 + option.count;
            known = true;
        }
        if (!known)
            return false;
    }
    // Tested once at the end, for defaults and given values alike. Comparisons with nan are false,
    // so nan is refused too, and what passes fits the int32_t conversions in Draw.
    return o.viewport[0] >= 1.0 && o.viewport[1] >= 1.0 && o.viewport[0] <= 8192.0 && o.viewport[1] <= 8192.0;
}

// Draws one node through the engine's own Draw and prints what the renderer was asked for. A node
// of the file is drawn where it stands; a bare object is hung on a temporary node at the wanted
// distance.
int Draw(const std::vector<std::string>& words, std::string& out, std::string& error)
{
    DrawOptions o;
    if (words.size() < 3 || !ParseDrawOptions(words, 3, o)) {
        error = kUsage;
        return 2;
    }
    auto printing = std::make_unique<PrintingRenderer>(out);
    // Taken before the environment becomes the owner. Moving the unique_ptr hands on the same
    // address, so the reference stays valid as long as the environment.
    PrintingRenderer& renderer = *printing;
    ToolEnvironment environment(std::move(printing), static_cast<int32_t>(o.viewport[0]),
                                static_cast<int32_t>(o.viewport[1]));
    LoadedFile file;
    if (!ReadAndLoadFile(words[1], environment.classes, file, error))
        return 1;
    renderer.names = &file.names;
    auto* object = environment.classes.KeyToObject(NameKeyOf(words[2].c_str()));
    auto* node = dynamic_cast<Node_Z*>(object);
    // Stands in for a node when the name belongs to a bare object. It is declared after the
    // environment and therefore destroyed before it.
    Node_Z own;
    if (node == nullptr) {
        auto* drawn = dynamic_cast<Object_Z*>(object);
        if (drawn == nullptr) {
            error = ">? " + words[2] + " is neither a node nor an object of the file\n";
            return 1;
        }
        Mat4x4 matrix = Mat4x4::Identity();
        matrix.SetTranslation(Vec3f(0.0f, 0.0f, static_cast<float>(o.distance)));
        own.SetWorldMatrix(matrix);
        // A flare is seen only when its axis faces the camera: half a turn about y.
        if (dynamic_cast<Flare_Z*>(drawn) != nullptr)
            own.worldRotation = Quat(0.0f, 1.0f, 0.0f, 0.0f);
        own.object = drawn;
        node = &own;
    } else {
        // The temporary node got its matrix directly; a node of the file goes through Update
        // before its matrix is read.
        node->Update();
    }
    // Set for a node of the file as well, so the option's default of 1 replaces the factor that
    // was loaded.
    node->extraFactors[3] = static_cast<float>(o.opacity);
    const Vec3f camera(static_cast<float>(o.camera[0]), static_cast<float>(o.camera[1]),
                       static_cast<float>(o.camera[2]));
    DrawContext context;
    context.cameraPosition = {camera.x, camera.y, camera.z, 1.0f};
    context.currentNode = node;
    context.distanceFlags = static_cast<uint8_t>(o.contextFlags);
    context.modeWord = static_cast<uint32_t>(o.mode);
    // A camera looking along +z: the view depth is the distance along z.
    context.distanceTerms[0] = node->GetWorldMatrix().Translation().z - camera.z;
    renderer.BeginRender();
    node->object->Draw(context, node->datas);
    // The record lines are already in out, added while Draw ran. The fade and the packets follow,
    // since both are read after drawing.
    Append(out, "fade %g\n", static_cast<double>(context.drawAlpha));
    for (const auto& [type, packet] : renderer.packets) {
        Append(out, "packet %s", kPacketTypeNames[PacketIndex(type)]);
        const auto* registers = reinterpret_cast<const Float4*>(packet);
        const int16_t count = kPacketRegisters[PacketIndex(type)].count;
        // Stops at the packet's register count or at the last register that lies wholly inside its
        // storage, whichever comes first. With registers of 16 bytes and storage of 40, two are
        // printed even if the count says three.
        for (int16_t r = 0; r < count && static_cast<size_t>(r + 1) * sizeof(Float4) <= kPacketClasses[PacketIndex(type)].size; ++r)
            Append(out, " (%g %g %g %g)", static_cast<double>(registers[r].x), static_cast<double>(registers[r].y),
                   static_cast<double>(registers[r].z), static_cast<double>(registers[r].w));
        out += "\n";
    }
    // The object belongs to the class manager, so the temporary node lets go of it before it is
    // destroyed.
    own.object = nullptr;
    return 0;
}

int Dump(const std::vector<std::string>& words, std::string& out, std::string& error)
{
    bool restream = false;
    std::string only;
    // The option and the object name may come in either order. A second bare word, or another word
    // starting with "--", is a wrong command line.
    for (size_t i = 2; i < words.size(); ++i) {
        if (words[i] == "--restream")
            restream = true;
        else if (only.empty() && words[i].rfind("--", 0) != 0)
            only = words[i];
        else {
            error = kUsage;
            return 2;
        }
    }
    ToolEnvironment environment(std::make_unique<NullRenderer_Z>(), 640, 480);
    LoadedFile file;
    if (!ReadAndLoadFile(words[1], environment.classes, file, error))
        return 1;
    DumpObjects(file, only, out);
    if (!restream)
        return 0;
    // If the second read fails, the first dump stays in out beside the error. If it works, both
    // dumps are there to be compared.
    if (!Restream(file, error))
        return 1;
    out += "after restream\n";
    DumpObjects(file, only, out);
    return 0;
}

// Finds the node or object and leaves the rest of the words to RunMeshQuery, whose result becomes
// the exit code.
int Query(const std::vector<std::string>& words, std::string& out, std::string& error)
{
    if (words.size() < 3) {
        error = kUsage;
        return 2;
    }
    ToolEnvironment environment(std::make_unique<NullRenderer_Z>(), 640, 480);
    LoadedFile file;
    if (!ReadAndLoadFile(words[1], environment.classes, file, error))
        return 1;
    auto* object = environment.classes.KeyToObject(NameKeyOf(words[2].c_str()));
    auto* node = dynamic_cast<Node_Z*>(object);
    Node_Z own;
    if (node == nullptr) {
        auto* placed = dynamic_cast<Object_Z*>(object);
        if (placed == nullptr) {
            error = ">? " + words[2] + " is neither a node nor an object of the file\n";
            return 1;
        }
        // At the identity the object's own coordinates are world coordinates, so the numbers of a
        // query are points and directions of the object itself.
        own.SetWorldMatrix(Mat4x4::Identity());
        own.object = placed;
        node = &own;
    } else {
        node->Update();
    }
    const int code = RunMeshQuery(words, *node, out, error);
    own.object = nullptr;
    return code;
}

// "lod FILE NODE DISTANCE...": the level choice of a level-of-detail object seen from each
// distance, the camera on the node's -z side.
int LodLevels(const std::vector<std::string>& words, std::string& out, std::string& error)
{
    std::vector<double> distances;
    for (size_t i = 3; i < words.size(); ++i) {
        double d = 0.0;
        // Written as !(d >= 0.0) so that nan is refused along with negative distances.
        if (!Number(words, i, d) || !(d >= 0.0)) {
            error = kUsage;
            return 2;
        }
        distances.push_back(d);
    }
    // With fewer than four words the loop above had nothing to read, so a missing distance is
    // caught here, still before the file is opened.
    if (words.size() < 4) {
        error = kUsage;
        return 2;
    }
    ToolEnvironment environment(std::make_unique<NullRenderer_Z>(), 640, 480);
    LoadedFile file;
    if (!ReadAndLoadFile(words[1], environment.classes, file, error))
        return 1;
    auto* object = environment.classes.KeyToObject(NameKeyOf(words[2].c_str()));
    auto* node = dynamic_cast<Node_Z*>(object);
    Node_Z own;
    if (node == nullptr) {
        own.SetWorldMatrix(Mat4x4::Identity());
        own.object = dynamic_cast<Object_Z*>(object);
        node = &own;
        // The cast gives null for an unknown name or something other than an Object_Z. Such a case
        // is not bound and falls through to the level-of-detail test below, which reports it.
        if (own.object != nullptr)
            NodeObject_Z::BindObject(*own.object, own, nullptr);
    } else {
        node->Update();
    }
    auto* lod = dynamic_cast<Lod_Z*>(node->object);
    if (lod == nullptr) {
        own.object = nullptr;
        error = ">? " + words[2] + " is not a level-of-detail object of the file, nor a node carrying one\n";
        return 1;
    }
    const Vec3f at = node->GetWorldMatrix().Translation();
    for (const double d : distances) {
        // A new context for each distance, so that no level or opacity carries over from the one
        // before.
        DrawContext context;
        // The camera stands d behind the node along z: a node at z = 10 and a distance of 30 put
        // it at z = -20.
        context.cameraPosition = {at.x, at.y, at.z - static_cast<float>(d), 1.0f};
        context.currentNode = node;
        float measured = 0.0f;
        // Returns the level to draw and leaves the wanted level and the opacity in the context, so
        // the context is printed after this call. The measured distance is required by the call
        // but not printed.
        const int32_t chosen = lod->PrepareDraw(context, node->datas, measured);
        Append(out, "distance %g wanted %d chosen %d opacity %g\n", d, context.lodLevel, chosen,
               static_cast<double>(context.drawAlpha));
    }
    own.object = nullptr;
    return 0;
}

// "tessellate FILE SURFACE PATCH LEVEL": one vertex a line, row after row.
int Tessellate(const std::vector<std::string>& words, std::string& out, std::string& error)
{
    double patchNumber = 0.0;
    double level = 0.0;
    // Both numbers must be whole and in range before they are converted to integers. The lower
    // bounds are written with a negation so that nan fails them.
    if (words.size() != 5 || !Number(words, 3, patchNumber) || !Number(words, 4, level) || !(level >= 1.0) ||
        level > 8.0 || level != std::floor(level) || !(patchNumber >= 0.0) || patchNumber > 65535.0 ||
        patchNumber != std::floor(patchNumber)) {
        error = kUsage;
        return 2;
    }
    ToolEnvironment environment(std::make_unique<NullRenderer_Z>(), 640, 480);
    LoadedFile file;
    if (!ReadAndLoadFile(words[1], environment.classes, file, error))
        return 1;
    const auto* surface = dynamic_cast<const Surface_Z*>(environment.classes.KeyToObject(NameKeyOf(words[2].c_str())));
    if (surface == nullptr) {
        error = ">? " + words[2] + " is not a surface of the file\n";
        return 1;
    }
    const auto patch = static_cast<uint32_t>(patchNumber);
    // Patches count from 0: a surface with 12 of them takes 0 to 11.
    if (patch >= surface->faces.GetCount()) {
        Append(error, ">? %s has %u patches\n", words[2].c_str(), surface->faces.GetCount());
        return 1;
    }
    const int n = static_cast<int>(level);
    // A patch cut into n steps each way has n + 1 vertices a side, so level 4 needs 5 * 5 = 25 of
    // them.
    std::vector<uint8_t> vertices(static_cast<size_t>((n + 1) * (n + 1)) * SurfacePc_Z::kVertexBytes);
    SurfacePc_Z::TessellatePatch(surface->faces[patch], *surface, n, vertices.data());
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            // The vertices lie row after row: at level 4, row 2 and column 3 are vertex 2 * 5 + 3
            // = 13.
            const uint8_t* v = vertices.data() + static_cast<size_t>(i * (n + 1) + j) * SurfacePc_Z::kVertexBytes;
            float f[3], uv[4];
            uint32_t colour = 0;
            // The fields are copied out because the buffer is plain bytes. The position starts at
            // byte 0, the normal's bytes are 16 to 18, the two texture pairs start at 20 and the
            // colour at 36; bytes 12 to 15 and 19 are not printed.
            std::memcpy(f, v, sizeof(f));
            std::memcpy(uv, v + 20, sizeof(uv));
            std::memcpy(&colour, v + 36, 4);
            Append(out, "vertex %d %d position %g %g %g normal %u %u %u uv %g %g uv2 %g %g colour 0x%08X\n", i, j, f[0],
                   f[1], f[2], v[16], v[17], v[18], uv[0], uv[1], uv[2], uv[3], colour);
        }
    return 0;
}

// "graph FILE GRAPH LEVEL ...": one query on a level of a graph.
int Graph(const std::vector<std::string>& words, std::string& out, std::string& error)
{
    // Command, file, graph, level and query name make five words; what must follow depends on the
    // query and is checked by RunGraphQuery.
    if (words.size() < 5) {
        error = kUsage;
        return 2;
    }
    ToolEnvironment environment(std::make_unique<NullRenderer_Z>(), 640, 480);
    LoadedFile file;
    if (!ReadAndLoadFile(words[1], environment.classes, file, error))
        return 1;
    auto* graph = dynamic_cast<Graph_Z*>(environment.classes.KeyToObject(NameKeyOf(words[2].c_str())));
    if (graph == nullptr) {
        error = ">? " + words[2] + " is not a graph of the file\n";
        return 1;
    }
    const int code = RunGraphQuery(words, *graph, out, error);
    // Code 2 stands for wrong words and gets the usage as its error; with other codes the query's
    // own text stays.
    if (code == 2)
        error = kUsage;
    return code;
}

// "watermap [--time T] [--amplitude A] [--speed S] [--slope K]": one row of the grid a line.
int WaterMap(const std::vector<std::string>& words, std::string& out, std::string& error)
{
    float time = 0.0f;
    float amplitude = 1.0f;
    float speed = 1.0f;
    float slope = 1.0f;
    // Options come in pairs of name and value, hence the step of 2. The pointer picks the variable
    // to fill, and null marks an unknown name.
    for (size_t i = 1; i < words.size(); i += 2) {
        float* value = words[i] == "--time"        ? &time
                       : words[i] == "--amplitude" ? &amplitude
                       : words[i] == "--speed"     ? &speed
                       : words[i] == "--slope"     ? &slope
                                                   : nullptr;
        char* end = nullptr;
        // The tests run left to right: the name and the presence of a value come first, since the
        // assignment inside the condition needs both. The comma then checks that strtof used the
        // whole word, and isfinite refuses nan and inf.
        if (value == nullptr || i + 1 >= words.size() ||
            (*value = std::strtof(words[i + 1].c_str(), &end), end == words[i + 1].c_str() || *end != '\0') ||
            !std::isfinite(*value)) {
            error = kUsage;
            return 2;
        }
    }
    WaterMapVertex grid[WaterHeightMap_Z::kVertices];
    // Time and speed matter only as their product: time 2 at speed 3 gives the same grid as time 6
    // at speed 1.
    WaterHeightMap_Z::ComputeGrid(time * speed, amplitude, slope, grid);
    for (int i = 0; i < WaterHeightMap_Z::kGrid; ++i)
        for (int j = 0; j < WaterHeightMap_Z::kGrid; ++j) {
            const WaterMapVertex& v = grid[i * WaterHeightMap_Z::kGrid + j];
            Append(out, "%d %d normal %.5f %.5f %.5f height %.5f\n", i, j, v.normal[0], v.normal[1], v.normal[2],
                   v.height);
        }
    return 0;
}

} // namespace

// Picks the command by its first word. The size tests guarantee a file name in words[1], which
// Dump reads without checking; the other commands check their further words themselves. A line
// that matches nothing ends at the usage with code 2.
int RunResTool(const std::vector<std::string>& words, std::string& out, std::string& error)
{
    if (words.size() == 1 && (words[0] == "--help" || words[0] == "-h")) {
        out = kUsage;
        return 0;
    }
    if (words.size() >= 2 && words[0] == "dump")
        return Dump(words, out, error);
    if (words.size() >= 2 && words[0] == "draw")
        return Draw(words, out, error);
    if (words.size() >= 2 && words[0] == "tessellate")
        return Tessellate(words, out, error);
    if (words.size() >= 2 && words[0] == "graph")
        return Graph(words, out, error);
    if (words.size() >= 2 && words[0] == "lod")
        return LodLevels(words, out, error);
    if (!words.empty() && words[0] == "watermap")
        return WaterMap(words, out, error);
    if (words.size() >= 2 && IsMeshQuery(words[0]))
        return Query(words, out, error);
    error = kUsage;
    return 2;
}

// Gathers the collision shapes of one object as they lie when it is placed at position, without
// rotation. False leaves a message in error and happens before a shape is collected.
bool ReadCollisionShapes(const std::string& path, const std::string& object, const Vec3f& position,
                         std::vector<EnvironmentTriangle>& triangles, std::vector<EnvironmentBox>& boxes,
                         std::vector<EnvironmentSphere>& spheres, std::string& error)
{
    // Setting up and taking down this environment overwrites the gData slots and then clears them,
    // so a caller must not rely on engine slots of its own across this call.
    ToolEnvironment environment(std::make_unique<NullRenderer_Z>(), 640, 480);
    LoadedFile file;
    if (!ReadAndLoadFile(path, environment.classes, file, error))
        return false;
    BaseObject_Z* found = environment.classes.KeyToObject(NameKeyOf(object.c_str()));
    // A node is replaced by the object it carries. Its own placement is not used, because the
    // position comes from the caller.
    if (auto* node = dynamic_cast<Node_Z*>(found))
        found = node->object;
    const auto* shapes = dynamic_cast<const NodeObject_Z*>(found);
    if (shapes == nullptr) {
        error = ">? " + object + " is neither a node nor an object of " + path + "\n";
        return false;
    }
    Mat4x4 world = Mat4x4::Identity();
    world.SetTranslation(position);
    // A sphere of radius one million around the placed object, meant to reach all its shapes, so
    // that the sphere does not narrow down the result.
    const Sphere everywhere{position, 1e6f};
    shapes->CollectTriangles(world, everywhere, ~0ull, 0, 0, INT32_MAX, triangles);
    shapes->CollectBoxes(world, everywhere, ~0u, 0, 0, boxes);
    shapes->CollectSpheres(world, everywhere, ~0u, 0, 0, spheres);
    return true;
}
