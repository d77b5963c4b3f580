/*
 * Reads a tree description file, completes it and measures the trees it produces.
 * LoadTreeDescription opens the file under the data root and passes it to ReadTreeDescription,
 * which checks the layout, fills the records and rewrites names and texture paths.
 * ComputeTreeStatistics then grows sample trees from the finished records, so it has to come after
 * them. All of this happens on a local copy that replaces the caller's description as the last
 * step.
 */
#include "worldgen/decor/LoadTreeDescription.h"

#include "engine/kernel/DbPath.h"
#include "engine/kernel/File_Z.h"
#include "engine/kernel/Log_Z.h"
#include "worldgen/decor/BuildVegetation.h"
#include "worldgen/decor/GenerateTree.h"
#include "worldgen/decor/TreeDescription.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr const char* kTreeDataPrefix = "DB:>";
constexpr int32_t kTreeStatisticSeeds = 10;
/// Two materials a kind at most: a scratch pool never needs more groups.
constexpr int32_t kTreeStatisticGroups = 2 * static_cast<int32_t>(TreeDescription::kMaxKinds);

/// Copies text into a field of capacity bytes, cut to capacity - 1 characters, zeros after it.
void CopyIntoField(char* field, size_t capacity, const std::string& text)
{
    // Clearing first removes leftovers of a longer old text, and copying at most capacity - 1
    // bytes keeps the last one zero as terminator. The capacity must be at least 1, or the
    // subtraction wraps.
    std::memset(field, 0, capacity);
    std::memcpy(field, text.data(), std::min(text.size(), capacity - 1));
}

std::string FieldText(const uint8_t* field, size_t capacity)
{
    // strnlen stops at the field's end, so a name that fills the field without a terminator is
    // still read within bounds.
    const char* text = reinterpret_cast<const char*>(field);
    return std::string(text, strnlen(text, capacity));
}

/// A texture name with the description's folder in front ("%s%s" cut to its field); its material
/// index is cleared, for whoever assigns the groups.
void PrefixTexture(TreeDescription& d, size_t kind, size_t textureOffset, size_t materialOffset, const std::string& folder)
{
    char* field = reinterpret_cast<char*>(d.kinds[kind] + textureOffset);
    // The name is copied out before the field is overwritten, because the new text is built from
    // it.
    const std::string name = FieldText(d.kinds[kind] + textureOffset, treekind::kTextureBytes);
    // An unused texture stays empty instead of becoming a bare folder path, and its material index
    // is left as it was.
    if (name.empty())
        return;
    CopyIntoField(field, treekind::kTextureBytes, folder + name);
    d.SetKindInt(kind, materialOffset, 0);
}

// Logs the reason and returns false, so a caller can refuse the file in one return statement.
bool RefuseTree(const char* fileName, const char* what)
{
    LogF(kLogChannel, 0, ">? LoadTreeDescription %s: %s", fileName, what);
    return false;
}

} // namespace

bool ReadTreeDescription(TreeDescription& description, File_Z& file, const char* fileName)
{
    // Work on a copy: any refusal below returns with the caller's description untouched.
    TreeDescription read = description;
    uint8_t versionBytes[4];
    // The version word decides the layout, so it is read alone before anything else.
    if (!file.SeekFromStart(0) || !file.Read(4, versionBytes))
        return RefuseTree(fileName, "no version word");
    const int32_t version = static_cast<int32_t>(TreeDescription::ReadWord(versionBytes));
    int32_t count = static_cast<int32_t>(TreeDescription::kMaxKinds);
    int32_t size = static_cast<int32_t>(TreeDescription::kKindBytes);
    if (version <= TreeDescription::kLastHeaderlessVersion) {
        // Old files carry no header, so one is made up with the fixed count and size, and the
        // fields read the same for both layouts.
        std::memset(read.header, 0, sizeof read.header);
        read.SetHeaderInt(TreeDescription::kCountOffset, count);
        read.SetHeaderInt(TreeDescription::kSizeOffset, size);
        if (!file.SeekFromStart(4))
            return RefuseTree(fileName, "no records");
    } else {
        // The version word is part of the newer header, hence the return to byte 0 to read it
        // again as a whole.
        if (!file.SeekFromStart(0) || !file.Read(TreeDescription::kHeaderBytes, read.header))
            return RefuseTree(fileName, "the header ends early");
        count = read.HeaderInt(TreeDescription::kCountOffset);
        size = read.HeaderInt(TreeDescription::kSizeOffset);
        // The records go into nine slots of 552 bytes: the header may not ask for more.
        if (count < 0 || count > static_cast<int32_t>(TreeDescription::kMaxKinds))
            return RefuseTree(fileName, "more than 9 records");
        if (size < 0 || size > static_cast<int32_t>(TreeDescription::kKindBytes))
            return RefuseTree(fileName, "records of more than 552 bytes");
    }
    for (int32_t k = 0; k < count; ++k) {
        // Records lie back to back at the file's own size. One of 500 bytes fills the start of its
        // slot and the last 52 bytes stay zero; a size of 0 leaves the whole slot zero.
        std::memset(read.kinds[k], 0, TreeDescription::kKindBytes);
        if (size > 0 && !file.Read(static_cast<uint32_t>(size), read.kinds[k]))
            return RefuseTree(fileName, "the records end early");
    }
    const std::string name = fileName;
    CopyIntoField(reinterpret_cast<char*>(read.header + TreeDescription::kNameOffset), TreeDescription::kNameBytes, name);
    CopyIntoField(read.fileName, TreeDescription::kFileNameBytes, name);
    // The prefix is added only for splitting, so texture paths start at the data root while the
    // two name fields keep the name as given. Folder and texture name are joined with no separator
    // added.
    const PathParts parts = DbPath::SplitPath(kTreeDataPrefix + name);
    const std::string folder = parts.drive + parts.folder;
    for (size_t k = 0; k < TreeDescription::kMaxKinds; ++k) {
        PrefixTexture(read, k, treekind::kTubeTexture, treekind::kTubeMaterial, folder);
        PrefixTexture(read, k, treekind::kLeafTexture, treekind::kLeafMaterial, folder);
    }
    // Comes after the records and paths are in place and before the copy is handed over, so the
    // caller never sees new records with old statistics.
    ComputeTreeStatistics(read);
    description = read;
    return true;
}

bool LoadTreeDescription(TreeDescription& description, const char* fileName, PlatformFile& files)
{
    File_Z file(files);
    const std::string path = std::string(kTreeDataPrefix) + fileName;
    // A file that does not open returns false without a log line from here, unlike a refused one.
    if (!file.Open(0, kFileRead, path.c_str()))
        return false;
    return ReadTreeDescription(description, file, fileName);
}

bool LoadTreeDescription(TreeDescription& description, const char* fileName)
{
    return LoadTreeDescription(description, fileName, GetPlatformFile());
}

void ComputeTreeStatistics(TreeDescription& description)
{
    int32_t groups = 0;
    // The pool gets as many groups as the highest material index, up to the limit: an index of 4
    // makes 4 groups, 40 makes 18.
    for (size_t k = 0; k < TreeDescription::kMaxKinds; ++k)
        groups = std::max({groups, description.KindInt(k, treekind::kTubeMaterial), description.KindInt(k, treekind::kLeafMaterial)});
    DecorGroupPool pool;
    for (int32_t g = 0; g < std::min(groups, kTreeStatisticGroups); ++g)
        pool.push_back(std::make_unique<DecorMeshGroup>());
    // Both maxima run over all levels and seeds and start from 0, so values from an earlier call
    // do not survive.
    description.largestHeight = 0.0f;
    description.largestWidth = 0.0f;
    std::string message;
    for (size_t i = 0; i < TreeDescription::kStatisticsRuns; ++i) {
        float total = 0.0f;
        for (int32_t j = 0; j < kTreeStatisticSeeds; ++j) {
            // The pool is reused from tree to tree; without emptying it, the previous tree's
            // triangles would be counted again.
            for (auto& group : pool) {
                group->mesh.vertices.Clear(false);
                group->mesh.triangles.Clear(false);
            }
            TreeGenParams params;
            params.seed = 0.1f * static_cast<float>(j);
            params.lod = 0.1f * static_cast<float>(i);
            // The generator's own logging is off because up to ten trees a level could repeat one
            // message; the first one reported is logged below instead.
            params.logMessages = false;
            const TreeGenReport report = GenerateTree(description, params, pool);
            if (message.empty() && !report.message.empty()) {
                message = report.message;
                LogF(kLogChannel, 0, "%s", message.c_str());
            }
            for (const auto& group : pool) {
                const SlotPool<LightVertex>& vertices = group->mesh.vertices;
                total += static_cast<float>(group->mesh.triangles.GetUsedCount());
                // Slots form a linked list in which index 0 means the end, so freed slots are not
                // visited.
                for (uint16_t v = vertices.GetHead(); v != 0; v = vertices.Next(v)) {
                    const LightVertex& o = vertices[v];
                    // A vertex at (3, 10, 4) with params 0.5 and 2 reaches a height of 12 and a
                    // width of 5.5. The absolute values let a negative extent count outwards too.
                    const float height = o.position[1] + std::fabs(o.params[1]);
                    const float width = std::sqrt(o.position[0] * o.position[0] + o.position[2] * o.position[2]) + std::fabs(o.params[0]);
                    description.largestHeight = std::max(description.largestHeight, height);
                    description.largestWidth = std::max(description.largestWidth, width);
                }
            }
        }
        // The average over the seeds: 12340 triangles in ten trees are stored as 1234.
        description.triangles[i] = total / static_cast<float>(kTreeStatisticSeeds);
    }
}
