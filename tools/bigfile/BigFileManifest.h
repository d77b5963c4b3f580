#pragma once

#include "tools/bigfile/StreamSectionManifest.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// The text source of a big file and what it describes: the header's version text and layout
/// flag, then blocks of objects, each with its class, name, key data and payload. Tests fill it in
/// code; the bigfile tool parses it from a manifest:
///
///     // comment                    (also after the words of a line)
///     version "text"                the header's version text (default: the engine's)
///     preallocate                   buffers sized once, an unpack area in front of each block
///     block                         starts the next block
///     object Class Name [packed]    starts an object of the current block; packed: LZ payload
///     key  <type> <values...>       appends to the object's key data
///     data <type> <values...>       appends to the object's payload
///     sound tone|wav ...            a Sound_Z's sample header as key and its samples as payload
///                                   (SoundDirective.h tells its words)
///     bitmap FORMAT ...             a Bitmap_Z's stored header as key and its pixel block as
///                                   payload (BitmapDirective.h tells its words)
///     mesh box|grid ...             a Mesh_Z's key part and payload: a textured box or flat grid
///                                   (MeshDirective.h tells its words)
///     mesh file TEXT                a Mesh_Z's key part and payload with every field of a mesh,
///                                   from a mesh text file (MeshFileDirective.h tells its lines)
///     surface TEXT                  a Surface_Z's key part and payload: its curved patches, edges,
///                                   corner attributes and curves from a surface text file
///                                   (SurfaceDirective.h tells its lines)
///     meshdata TEXT                 a MeshData_Z's payload with its silhouette lists, from a text
///                                   file (MeshFileDirective.h)
///     flare|rotshape|rotshapedata ...  a Flare_Z, RotShape_Z or RotShapeData_Z from one line of
///                                   words (FlareDirectives.h tells them)
///     particles|particlesdata|warp ...  a Particles_Z, ParticlesData_Z or Warp_Z from one line of
///                                   words (ParticleDirectives.h tells them)
///     volume FILE                   a CollisionVol_Z's payload from its volume text file
///                                   (VolumeDirective.h)
///     graph FILE                    a Graph_Z's payload from its graph text file (GraphDirective.h)
///     tree [ref NAME]... [words ...] [branch [NAME]]...  a Tree_Z's key part and payload from one
///                                   line of words (TreeDirective.h tells them)
///     skin TEXT                     a Skin_Z's key part and its chunk with the batches, from a
///                                   skin text file (SkinDirective.h, tools/payloads/SkinText.h)
///     lod|loddata ...               a Lod_Z's key part and chunk, or a LodData_Z's chunk, from one
///                                   line of words (LodDirectives.h tells them)
///
/// Types: u8 u16 u32 i32 f32 (numbers; integers also in 0x hex), namekey (the name key of each
/// word), text (the bytes of each word), cstring (each word and a zero byte), zeros (a count of
/// zero bytes), namekeys (a u32 count of the words, then the name key of each: a stored list),
/// sizedtext (a u32 byte count, then the bytes of its one word), file (the bytes of each named file,
/// one built earlier in the build), sizedfile (a u32 byte count, then the bytes of its one file: a
/// stored byte block). Files are named relative to fileFolder, without "..", a leading '/' or a
/// backslash. Words are split at blanks; double
/// quotes keep a group whole. All little-endian. A streamed big file ends with its streamed section
/// (StreamSectionManifest.h tells its lines).
struct BigFileManifest {
    struct Object {
        std::string className;
        std::string name;
        bool packed = false;
        std::vector<uint8_t> key;
        std::vector<uint8_t> payload;
    };
    struct Block {
        std::vector<Object> objects;
    };

    std::string version;    ///< empty: the engine's long version text
    bool preallocate = false;
    std::vector<Block> blocks;
    StreamSectionManifest stream;
    /// The folder that file names are relative to (the manifest's own); empty: the current one.
    std::string fileFolder;

    /// Parses manifest text into this (replacing what it held). False with error set to the
    /// line number and what is wrong; this is then left as it was.
    bool Parse(std::string_view text, std::string& error);
};

/// True for a file name that stays inside the manifest's folder: relative, no "..", no backslash.
bool IsManifestFileName(const std::string& name);
/// Reads the whole file that a manifest line names, inside the manifest's folder: path is where it
/// was looked for. False with what is wrong for a name outside the folder or a file that cannot
/// be read.
bool ReadManifestFile(const std::string& name, const std::string& folder, std::string& contents, std::string& path,
                      std::string& what);
