#pragma once

#include <string>
#include <string_view>

class PlatformFile;

/// Slots of gData.paths that the file services use.
constexpr int kPathDbRoot = 0;          ///< data root of "DB:" names: upper case, no trailing separator
constexpr int kPathProgramFolder = 1;   ///< folder of the program, ending with a separator
constexpr int kPathDefinitions = 2;     ///< definitions folder ("SetDFPath"), upper case
constexpr int kPathBigFilePrefix = 3;   ///< folder that "OpenBF" puts in front of big-file names
constexpr int kPathBigFileSecond = 4;   ///< the class manager's second folder ("SetBFPath")
constexpr int kPathMirror = 5;          ///< folder of mirrored files, inside the output folder
constexpr int kPathOutput = 6;          ///< host folder of every file the program writes

/// A path cut into its parts; each part keeps its separators ("C:", "\DATA\", "X", ".DPC").
struct PathParts {
    std::string drive;      ///< up to the last ":"
    std::string folder;     ///< up to the last separator
    std::string name;
    std::string extension;  ///< from the last "." after the folder and drive
};

/// The one translation layer between the system's data paths and host paths. System paths use
/// "\" (or "/") between folders and ">" in resource names; "DB:" names are relative to the data
/// root. Only this layer joins or parses data paths. Pure text functions, any thread.
class DbPath {
public:
    /// Every ">" becomes "\"; a "DB:" name is put behind the DB path (with an empty DB path its
    /// leading separators are dropped: relative to the current folder). Other names are returned
    /// as they are. Names with Latin-1 accents or "^" are resolved after a log line.
    static std::string ResolveDBPath(std::string_view name, std::string_view dbPath);
    /// "DB:" and the rest of a path that lies inside the DB path (true); any other path is copied
    /// unchanged with the log line ">? File Access Outside DB Path ..." (false). With an empty DB
    /// path: "DB:\" and the path. useGreaterThan writes ">" for every "\".
    static bool MakeDBRelative(std::string_view path, bool useGreaterThan, std::string_view dbPath,
                               std::string& out);
    static PathParts SplitPath(std::string_view path);
    /// A relative argument (longer than two characters, no drive, no ";", not "\\" or "/" first)
    /// joined to the program folder, each leading "..\" climbing one folder, a leading ".\"
    /// dropped; other arguments as they are.
    static std::string ResolveAgainstProgramFolder(std::string_view argument, std::string_view programFolder);
    /// The full name of a file to open: a "DB:" name resolved; a name with a drive, an absolute
    /// name or one that already begins with the DB path as it is; any other name behind the
    /// program folder.
    static std::string MakeFullName(std::string_view name, std::string_view dbPath, std::string_view programFolder);
    /// True when path begins with folder, whole components only, case and separators aside.
    static bool BeginsWithFolder(std::string_view path, std::string_view folder);
    /// The host form of a system path: "/" between folders, no drive letter, no empty components.
    static std::string ToHostPath(std::string_view systemPath);
    /// The host file of a system path, each component found whatever its case (an exact match
    /// first). False when some component is missing; hostPath then ends with the missing
    /// components as given, ready for creating the file.
    static bool FindHostPath(PlatformFile& files, std::string_view systemPath, std::string& hostPath);
    /// The host path of a file to write inside the output folder; false (with a log line) for an
    /// empty name, an absolute name, a drive, a ".." component or an empty output folder.
    static bool MakeOutputPath(std::string_view name, std::string_view outputFolder, std::string& hostPath);

    static bool IsSeparator(char c) { return c == '\\' || c == '/'; }
};
