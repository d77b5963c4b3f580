#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>

/// A fresh folder under the system's temporary folder for one test, removed with everything in it
/// afterwards. Path() ends with "/".
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "ridge-test-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path = pattern + "/";
    }
    ~TempFolder()
    {
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path; }
    std::string operator/(const std::string& name) const { return path + name; }

    /// Writes bytes to a file below the folder (its folder must exist) and answers its path.
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        const std::string file = path + name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    /// The whole content of a file, or an empty text when it cannot be read.
    /// Read in blocks through the stream buffer: the tests read captures of megabytes, which a
    /// character at a time through the tests' unoptimised iterators took seconds of CPU.
    static std::string Read(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        if (in)
            bytes << in.rdbuf();
        return std::move(bytes).str();
    }

private:
    std::string path;
};
