// The bigfile tool: "bigfile build <manifest> <out.DPC>" writes a big file from its text manifest
// (through a temporary file renamed into place); "bigfile list <file.DPC>" prints its objects.

#include "engine/io/ReplaceWholeFile.h"
#include "tools/bigfile/BigFileLister.h"
#include "tools/bigfile/BigFileManifest.h"
#include "tools/bigfile/BigFileWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Binary mode keeps the bytes as stored, which the listing needs for its offsets. An empty file is
// read successfully as an empty string.
bool ReadWhole(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching the end of the file is normal here; just a real read error counts as failure.
    return !in.bad();
}

int Build(const std::string& manifestPath, const std::string& outPath)
{
    std::string text;
    if (!ReadWhole(manifestPath, text)) {
        std::fprintf(stderr, ">? bigfile: cannot read %s\n", manifestPath.c_str());
        return 1;
    }
    BigFileManifest manifest;
    // Set before Parse, which opens the named files as it goes. For a manifest in the current
    // folder this is empty.
    manifest.fileFolder = std::filesystem::path(manifestPath).parent_path().string();
    std::string error;
    std::vector<uint8_t> bytes;
    // The whole file is built in memory first, so a bad manifest returns before outPath is
    // touched. Write runs only if Parse succeeded, and error holds the message of whichever
    // failed.
    if (!manifest.Parse(text, error) || !BigFileWriter::Write(manifest, bytes, error)) {
        std::fprintf(stderr, ">? bigfile: %s: %s\n", manifestPath.c_str(), error.c_str());
        return 1;
    }
    if (!ReplaceWholeFile(outPath, bytes)) {
        std::fprintf(stderr, ">? bigfile: %s\n", CannotWriteText(outPath).c_str());
        return 1;
    }
    return 0;
}

int List(const std::string& path)
{
    std::string bytes;
    if (!ReadWhole(path, bytes)) {
        std::fprintf(stderr, ">? bigfile: cannot read %s\n", path.c_str());
        return 1;
    }
    std::string listing;
    std::string error;
    const bool ok = BigFileLister::List(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), listing, error);
    // Printed even after a failure, to show how far the listing came before the fault.
    std::fputs(listing.c_str(), stdout);
    if (!ok) {
        // The lister's message already begins with ">?", so no prefix is added here.
        std::fprintf(stderr, "%s: %s\n", error.c_str(), path.c_str());
        return 1;
    }
    return 0;
}

constexpr const char* kBigFileUsage = "usage: bigfile build <manifest> <out.DPC>\n"
                                     "       bigfile list <file.DPC>\n"
                                     "       bigfile --help | -h\n";

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(kBigFileUsage, stdout);
        return 0;
    }
    if (args.size() == 3 && args[0] == "build")
        return Build(args[1], args[2]);
    if (args.size() == 2 && args[0] == "list")
        return List(args[1]);
    // Wrong arguments send the usage to stderr and return 2, apart from the 1 of a failed build or
    // listing; asked-for help goes to stdout with 0.
    std::fputs(kBigFileUsage, stderr);
    return 2;
}
