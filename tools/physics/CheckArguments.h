#pragma once

#include "engine/maths/Vec2f.h"
#include "engine/collision/OrientedBox.h"

#include <cstdint>
#include <string>
#include <vector>

/// The words of one physcheck command after its name, read in order as numbers. Numbers are
/// read with "C" rules whatever the locale; a word that is not wholly a finite number, or a
/// missing word, stops the reading with one error line naming the word and its position.
class CheckArguments {
public:
    /// words[first..] are the arguments; position 1 is words[first] in messages.
    CheckArguments(const std::vector<std::string>& words, size_t first) : words(words), next(first), first(first) {}

    bool ReadFloat(float& value);
    bool ReadInt(int32_t& value);
    bool ReadVec2(Vec2f& value);
    bool ReadVec3(Vec3f& value);
    bool ReadSphere(Sphere& value);

    /// A box as seven numbers: centre x y z, half extents x y z, and a turn in degrees about
    /// the vertical axis.
    bool ReadBox(OrientedBox& value);

    /// The next word as it is (for the few arguments that are not numbers).
    bool ReadWord(std::string& value);

    size_t Left() const { return next < words.size() ? words.size() - next : 0; }

    /// Fails with an error naming the first word left over, if any.
    bool ExpectEnd();

    const std::string& Error() const { return error; }

private:
    bool Fail(const std::string& message);

    const std::vector<std::string>& words;
    size_t next;
    size_t first;
    std::string error;
};
