/*
 * Names screenshots, checks names passed in and clears shots out of a folder. PathOf requires a
 * plain name before the path layer builds a host path, and CleanAll uses IsShotName to pick what
 * it may delete. No state is kept between calls; results come from the arguments and the disk.
 */
#include "engine/main/ScreenShotFolder.h"

#include "engine/kernel/AsciiText.h"
#include "engine/kernel/DbPath.h"
#include "engine/kernel/Log_Z.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

// Both constants are lower case because EqualFolded folds only its first argument.
constexpr std::string_view kShotPrefix = "kivra";
constexpr std::string_view kShotExtension = ".tga";

bool EqualFolded(std::string_view text, std::string_view lowerCase)
{
    if (text.size() != lowerCase.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (FoldAscii(text[i]) != lowerCase[i])
            return false;
    }
    return true;
}

} // namespace

std::string ScreenShotFolder::NumberedName(int32_t number)
{
    // The longest number, eleven characters with its sign, needs 22 bytes with the terminator.
    // Three digits are a minimum: 1000 gives KIVRA_1000.TGA.
    char name[32];
    std::snprintf(name, sizeof name, "KIVRA_%03d.TGA", static_cast<int>(number));
    return name;
}

bool ScreenShotFolder::IsPlainName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string_view::npos;
}

bool ScreenShotFolder::PathOf(std::string_view name, std::string_view folder, std::string& hostPath)
{
    if (!IsPlainName(name)) {
        LogF(kLogChannel, 0, ">? ScreenShot: %.*s is not a plain file name", static_cast<int>(name.size()),
             name.data());
        return false;
    }
    return DbPath::MakeOutputPath(name, folder, hostPath);
}

bool ScreenShotFolder::IsShotName(std::string_view name)
{
    // At least 9 characters, so the substr calls stay in range and prefix and extension cannot
    // share letters; "Kivra.tga" just passes.
    return name.size() >= kShotPrefix.size() + kShotExtension.size() &&
           EqualFolded(name.substr(0, kShotPrefix.size()), kShotPrefix) &&
           EqualFolded(name.substr(name.size() - kShotExtension.size()), kShotExtension);
}

int32_t ScreenShotFolder::CleanAll(std::string_view folder)
{
    if (folder.empty())
        return 0;
    std::error_code error;
    std::filesystem::directory_iterator entries(std::filesystem::path(folder), error);
    if (error)
        return 0;
    // Listed first and deleted afterwards: a folder is not changed while it is read.
    std::vector<std::string> shots;
    for (const std::filesystem::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        std::string hostPath;
        if (entry.is_regular_file(error) && IsShotName(name) && DbPath::MakeOutputPath(name, folder, hostPath))
            shots.push_back(hostPath);
    }
    int32_t deleted = 0;
    for (const std::string& hostPath : shots) {
        // remove also returns false, without an error, when the file is already gone, so such a
        // file is logged and not counted.
        if (std::filesystem::remove(hostPath, error))
            ++deleted;
        else
            LogF(kLogChannel, 0, ">? CleanTempPic: cannot delete %s", hostPath.c_str());
    }
    return deleted;
}
