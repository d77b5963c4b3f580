#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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
    static std::string Read(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string path;
};
