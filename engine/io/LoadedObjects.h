#pragma once

#include <cstddef>
#include <cstdint>

class BaseObject_Z;
class ClassManager_Z;

/// What the big-file reader hands to the class manager for one object: the object's bytes (its
/// 24-byte header and the bytes that follow it) and the area where a packed payload may unpack.
/// The registration sets the current object.
struct LoaderRecord {
    const uint8_t* object = nullptr;
    size_t objectBytes = 0;             ///< the bytes readable from object on
    uint8_t* unpackArea = nullptr;      ///< null or too small: a temporary buffer is used
    size_t unpackAreaBytes = 0;
    BaseObject_Z* current = nullptr;
};

/// Outcome of registering or loading one stored object.
enum class LoadOutcome : uint8_t {
    Done,       ///< created (and loaded, or marked to come later); for the payload step, loaded
    Skipped,    ///< nothing made: a live object of that name exists, or the class is unknown
    Refused,    ///< the stored bytes are wrong; logged, and nothing of the object is left
};

/// The class manager's registration of one object of a big file. Create: a live object of the
/// header's name wins and the stored one is skipped; an unknown class is skipped too; otherwise
/// the object is created named, appended to the class manager's loaded-object list, made current
/// and given its key data. Then its payload is loaded (LoadObjectPayload). When the key data or
/// the payload cannot be read, the new object is deleted and taken off the list again (Refused).
/// Main thread.
LoadOutcome RegisterLoadedObject(ClassManager_Z& classes, LoaderRecord& record);

/// The load step alone, for the object named by the record's header: a streamable object stored
/// without payload is marked streamed and left to the stream file (Done, nothing read); a
/// streamed object that loads is marked loaded; a packed payload is unpacked
/// into the record's unpack area when it fits there, else into a temporary buffer; the object's
/// Load reads it. Refused, with a log line, when the payload does not unpack to its stated size or
/// Load fails; Skipped when no live object has that name. Main thread.
LoadOutcome LoadObjectPayload(ClassManager_Z& classes, LoaderRecord& record);
