#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ByteWriter;

/// A PC skin's stored chunk: the skin part (sub-meshes, extra records, bone groups, the two
/// tables, the volume factor), then the batch lists. Names are kept as text and hashed when
/// written; a bone reference "-" is an unused slot, and a batch's list ends after its last bone.
struct SkinPayload {
    struct Influences {
        int32_t subMesh = 0;
        std::vector<std::pair<uint32_t, float>> positions;
        std::vector<std::pair<uint32_t, float>> seconds;
    };
    struct Group {
        std::string bone;
        std::vector<Influences> lists;
    };
    struct Binding {
        uint32_t morphIndex = 0;
        std::string name;
    };
    struct Batch {
        std::string part;
        std::vector<std::string> bones;     ///< at most 21; "-" for an unused slot
        std::vector<Binding> bindings;
    };
    std::vector<std::string> subMeshes;
    std::vector<std::pair<uint32_t, uint32_t>> extras;
    std::vector<Group> groups;
    bool hasAnimations = false;
    std::vector<std::pair<uint32_t, std::string>> animations;   ///< animation key, resource name
    bool hasSounds = false;
    std::vector<std::pair<uint32_t, std::string>> sounds;
    float volumeFactor = 1.5f;
    std::vector<std::vector<Batch>> batchLists;
    /// The key part's bounding sphere (not in the chunk).
    float bounds[4] = {0.0f, 0.0f, 0.0f, 1.0f};                  ///< one per sub-mesh
};

/// Writes the chunk as SkinPc_Z reads it.
void WriteSkinPayload(ByteWriter& out, const SkinPayload& skin);

/// A skin described as text, one keyword line each ("//" starts a comment):
///
///     submesh MESH                        the next sub-mesh (a Mesh_Z of the big file, by name)
///     extra W0 W1                         an extra record, kept as stored
///     group BONE                          a bone group: the bone the following influences follow
///     influence SUBMESH V:W [V:W ...]     the group's vertices of sub-mesh SUBMESH and their weights
///     second V:W [V:W ...]                second pairs of the last influence list
///     animation KEY RESOURCE              an entry of the animation table (KEY a number)
///     sound KEY RESOURCE                  an entry of the sound table
///     volume F                            the shadow volume factor (default 1.5)
///     bounds CX CY CZ R                   the skin's bounding sphere at rest (its key part)
///     batch SUBMESH PART BONE [BONE ...]  the next batch of the sub-mesh: its skin part and at most
///                                         21 bones ("-" an unused slot)
///     morph INDEX NAME                    a morph binding of the last batch: the sub-mesh's vertex
///                                         buffer record INDEX holds the target NAME (255 characters)
struct SkinText {
    SkinPayload payload;

    /// False with error set to the line and what is wrong; out is then left as it was.
    static bool Parse(std::string_view text, SkinText& out, std::string& error);
};
