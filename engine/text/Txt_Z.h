#pragma once

#include "engine/kernel/File_Z.h"
#include "engine/scene/ResourceObject_Z.h"

#include <memory>

/// A text read from a big file and kept as a memory file, so that readers use the file object's
/// word and line reading from its start (interface descriptions, scripts). Owned by the class
/// manager; main thread.
class Txt_Z : public ResourceObject_Z {
public:
    /// Opens the memory file over a copy of the stored text; false, logged and unchanged when the
    /// size runs past the payload. An empty text leaves no file open.
    bool Load(ByteReader& cursor) override;

    /// The memory file, or null before a text was loaded.
    File_Z* GetFile() { return file.get(); }

private:
    std::unique_ptr<File_Z> file;
};
