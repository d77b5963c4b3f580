#pragma once

class File_Z;
class PlatformFile;
struct TreeDescription;

/// Loads the tree description file named fileName under the data root ("DB:>" and the name)
/// through the engine's file layer, then computes its statistics. False, with the description
/// unchanged, when the file cannot be opened or is refused (ReadTreeDescription). The loader
/// never ends the program. Main thread or a tool's.
bool LoadTreeDescription(TreeDescription& description, const char* fileName);
/// The same through the given files (tests).
bool LoadTreeDescription(TreeDescription& description, const char* fileName, PlatformFile& files);

/// Reads an open description file (its position moved to byte 0 or 4 as the version asks) into
/// description: a version of 101 or lower has no header and nine records of 552 bytes from byte 4;
/// a later one has the 132-byte header with its record count and size. The name goes into the
/// header's name and the file name field, each texture name gets the description's folder in
/// front and its material index cleared, and the statistics are computed. More than 9 records,
/// records over 552 bytes or a file shorter than its records are refused: false, one ">?" line,
/// the description as it was. Names and texture paths are cut to their fields.
bool ReadTreeDescription(TreeDescription& description, File_Z& file, const char* fileName);

/// For each u = 0, 0.1, ..., 1: a tenth of the triangles of the ten trees of seeds 0, 0.1, ...,
/// 0.9 grown at the origin along (0, 1, 0) with at most 7 tube sides; and the largest height
/// (y plus the leaf height) and width (distance from the vertical plus the leaf width) seen.
/// A generation-limit message met on the way is logged once.
void ComputeTreeStatistics(TreeDescription& description);
