/*
 * Turns command words into numbers, vectors, spheres and boxes by moving one cursor forward
 * through a list the caller owns. The typed readers all go through ReadWord, and the compound ones
 * chain with && so that the first bad word ends the whole read.
 */
#include "tools/physics/CheckArguments.h"


#include <charconv>
#include <cmath>

bool CheckArguments::Fail(const std::string& message)
{
    // The first failure wins, so a later one cannot hide the word that caused it.
    if (error.empty())
        error = message;
    return false;
}

bool CheckArguments::ReadWord(std::string& value)
{
    if (next >= words.size())
        return Fail("missing argument " + std::to_string(next - first + 1));
    value = words[next++];
    return true;
}

bool CheckArguments::ReadFloat(float& value)
{
    std::string word;
    if (!ReadWord(word))
        return false;
    const char* end = word.data() + word.size();
    float parsed = 0.0f;
    const auto [stop, failed] = std::from_chars(word.data(), end, parsed, std::chars_format::general);
    // from_chars accepts a prefix, so 1.5x would pass as 1.5 without the stop test; it also takes
    // inf and nan, which isfinite refuses. ReadWord has already moved next, so next - first is the
    // 1-based position.
    if (failed != std::errc() || stop != end || !std::isfinite(parsed))
        return Fail("\"" + word + "\" is not a number (argument " + std::to_string(next - first) + ")");
    value = parsed;
    return true;
}

bool CheckArguments::ReadInt(int32_t& value)
{
    std::string word;
    if (!ReadWord(word))
        return false;
    const char* end = word.data() + word.size();
    int32_t parsed = 0;
    const auto [stop, failed] = std::from_chars(word.data(), end, parsed);
    // A value beyond int32_t, such as 3000000000, fails here, as does 2.5, where parsing stops at
    // the point.
    if (failed != std::errc() || stop != end)
        return Fail("\"" + word + "\" is not a whole number (argument " + std::to_string(next - first) + ")");
    value = parsed;
    return true;
}

bool CheckArguments::ReadVec2(Vec2f& value)
{
    return ReadFloat(value.x) && ReadFloat(value.y);
}

bool CheckArguments::ReadVec3(Vec3f& value)
{
    return ReadFloat(value.x) && ReadFloat(value.y) && ReadFloat(value.z);
}

bool CheckArguments::ReadSphere(Sphere& value)
{
    return ReadVec3(value.centre) && ReadFloat(value.radius);
}

bool CheckArguments::ReadBox(OrientedBox& value)
{
    Vec3f centre;
    Vec3f halfExtents;
    float yawDegrees = 0.0f;
    if (!ReadVec3(centre) || !ReadVec3(halfExtents) || !ReadFloat(yawDegrees))
        return false;
    // The turn is about y, so only the x and z axes need rotating.
    const Quat turn = Quat::FromAxisAngle({0, 1, 0}, DegToRad(yawDegrees));
    MakeOrientedBox(value, Quat::RotateVector(turn, {1, 0, 0}), {0, 1, 0}, Quat::RotateVector(turn, {0, 0, 1}), centre,
                    halfExtents);
    return true;
}

bool CheckArguments::ExpectEnd()
{
    if (next < words.size())
        return Fail("unexpected \"" + words[next] + "\" (argument " + std::to_string(next - first + 1) + ")");
    return true;
}
