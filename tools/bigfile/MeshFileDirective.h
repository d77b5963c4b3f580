#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The manifest's "mesh file TEXT" line: a Mesh_Z's key part and payload from a mesh text file in
/// the manifest's folder, which extends the mesh description's "v" and "t" lines with a line for
/// every field of a mesh. One record a line, "#" starts a comment; numbers are decimal (flags and
/// masks may be 0x hexadecimal); NAME words become name keys:
///   v X Y Z [n=X,Y,Z] [uv=U,V] [bone=J]   a vertex of the mesh's vertex buffer (36-byte plain
///                                    layout); when a vertex names bone slot J (0 to 20) of its
///                                    skin batch, the buffer takes the 48-byte one-bone skin layout
///                                    (draw such primitives with format 2)
///   primitive MATERIAL [format F] [advert K]   starts a primitive (a triangle list) drawn with
///                                    material index MATERIAL (-1 none), vertex format F (0; 8
///                                    draws against the first morph target; 1 is a stencil shadow
///                                    volume, whose mesh's buffer takes the 24-byte layout of the
///                                    position and the normal), advertising surface K (1-based, 0
///                                    none); the "t" lines after it are its triangles
///   t I0 I1 I2                       a triangle of 1-based "v" numbers
///   material NAME                    the next entry of the material list (and a reference)
///   reference NAME                   a stored reference (kept in reverse order when read)
///   data NAME                        the object's data: each instance of the mesh gets a copy of
///                                    the object named (a MeshData_Z), which can bind materials
///   fade-out F | fade-in F | maximum F | volume F | flags WORD
///                                    the object's fade-out, fade-in and maximum distances, shadow
///                                    volume length and object flag word (bit 1: animated groups)
///   morph-vertex X Y Z               a position of the morph target's vertex buffer (12 bytes each)
///   morph NAME [value V]             a morph target over that buffer
///   advert X Y Z X Y Z X Y Z X Y Z NX NY NZ   an advertising surface: four corners, then its normal
///   group KEY VALUE [I...]           a vertex group: animation key name, value, vertex indexes
///   point X Y Z | pointdata W W W W | pair W W | triple X Y Z | grouplist W W [W W ...]
///   morph-node MINX MINY MINZ MAXX MAXY MAXZ | morph-word W | morph-half W
///                                    the lists held as stored (a morph node is a leaf)
///   sphere X Y Z R MASK ID | box HX HY HZ CX CY CZ MASK ID   (ID a number, or a NAME: the named
///                                    points and boxes that rigs and movers look up)
///   packed X Y Z | ctri A B C MATERIAL | edge A B MASK FLAGS
///   node MINX MINY MINZ MAXX MAXY MAXZ FIRST COUNT     a leaf of the collision tree; without any
///                                    "node" line, the "ctri" triangles get a tree of our builder's
/// False with what set ("TEXT line N: ...") when the file or a line is wrong; key and payload are
/// then unchanged.
bool AppendMeshFileDirective(const std::vector<std::string>& words, const std::string& objectName,
                             const std::string& fileFolder, std::vector<uint8_t>& key, std::vector<uint8_t>& payload,
                             std::string& what);

/// The manifest's "meshdata TEXT" line: a MeshData_Z payload (the data flag word and the
/// silhouette lists) from a text file of the manifest's folder:
///   flags WORD | vertex X Y Z [W] | second X Y Z [W] | triangle V0 V1 V2 | edge T0 T1 V0 V1
/// with 0-based element numbers, written as the stored element indexes.
bool AppendMeshDataDirective(const std::vector<std::string>& words, const std::string& fileFolder,
                             std::vector<uint8_t>& payload, std::string& what);
