#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Surface_Z;

/// The manifest's "surface TEXT" line: a Surface_Z's key part and payload from a surface text file
/// in the manifest's folder. One record a line, "#" starts a comment; numbers are decimal (flags
/// may be 0x hexadecimal); lists are numbered from 0 in the order of their lines:
///   point X Y Z                      a control point
///   attribute W W W W                a point attribute (four words, carried)
///   edge A B CA CB                   an edge from point A to point B over controls CA (next to A)
///                                    and CB (next to B)
///   normal X Y Z | colour R G B | uv U V     the corner attribute lists
///   condition B...                   a condition list of the bit numbers B (none: a list of no
///                                    bits); lists are numbered from 1
///   patch E0 E1 E2 E3 material NAME [options]   a patch over four edges, in order round it,
///                                    drawn with NAME (a material animation, or a material)
///       reversed=D0,D1,D2,D3         1 where the edge is walked from its end B (default 0s)
///       normals=N0,N1,N2,N3 colours=C0,C1,C2,C3 uv=T0,T1,T2,T3 uv2=T0,T1,T2,T3
///                                    the corners' attribute numbers (default 0s)
///       condition=K                  condition list K (default none)
///       cone=X,Y,Z,MIN,AX,AY,AZ,COS  the normal cone (default none)
///       flags=F                      further flag bits (bit 0: stored as a triangle)
///   wire EDGE [flags F] [contact K] | path EDGE [flags F] [contact K]
///                                    a wire or path curve along an edge
///   tree X Y Z R FLAGS FIRST SECOND  a node of the sphere tree over the wires
/// The spheres and oriented boxes of the patches and curves, and the object's bounds, are those of
/// their control points (boxes along the object's axes). The cell grid over the patches is built
/// from their boxes (CellGrid_Build) and written after the payload's lists.
/// False with what set ("TEXT line N: ...") when the file or a line is wrong; key and payload are
/// then unchanged.
bool AppendSurfaceDirective(const std::vector<std::string>& words, const std::string& objectName,
                            const std::string& fileFolder, std::vector<uint8_t>& key, std::vector<uint8_t>& payload,
                            std::string& what);

/// Reads a surface text (the lines above) into an empty surface; false with what set
/// ("line N: ...") on the first wrong line or index.
bool ParseSurfaceText(const std::string& text, Surface_Z& out, std::string& what);
