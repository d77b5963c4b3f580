#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// The screenshots of the "ScreenShot" command: numbered names "KIVRA_%03d.TGA" and the host
/// paths of shots inside the game's screenshot folder, which is the output folder of the path
/// layer (the user's data folder). Pure text and folder work; main thread.
class ScreenShotFolder {
public:
    /// "KIVRA_001.TGA" for 1.
    static std::string NumberedName(int32_t number);
    /// True for a file name without any folder or drive part.
    static bool IsPlainName(std::string_view name);
    /// The host path of a shot named name inside the folder; false (with a ">?" log line) for a
    /// name with a path component or a missing folder.
    static bool PathOf(std::string_view name, std::string_view folder, std::string& hostPath);
    /// True for the names "KIVRA*.TGA" (letters in any case) that CleanAll deletes.
    static bool IsShotName(std::string_view name);
    /// Deletes every regular file of the folder whose name matches "KIVRA*.TGA"; the number deleted.
    static int32_t CleanAll(std::string_view folder);
};
