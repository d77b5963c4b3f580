/*
 * Reads a collision volume from keyword lines and writes its binary payload. Parse sends each line
 * through VolumeLine, which fills a local CollisionVolText that replaces the caller's after the
 * last line succeeds. Names of objects and animations are reduced to keys while reading, so the
 * payload writer needs just the data part and does not store the volume's own name.
 */
#include "tools/payloads/CollisionVolText.h"

#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/NameKey_Z.h"
#include "tools/payloads/PayloadTextLine.h"

namespace {

// Bounds the index before it is used on the fixed arrays referenceKeys and values.
bool VolumeIndex(const std::string& word, int32_t& index)
{
    return ParsePayloadI32(word, index) && index >= 0 && index < CollisionVolData::kParameterCount;
}

// Builds the matrix that stretches a unit cube around the origin into the box: edge lengths on the
// diagonal, centre in the last row. For "box 10 0 5 2 4 6" the diagonal is 2, 4, 6 and the last
// row starts 10, 0, 5, so x runs from 9 to 11.
bool VolumeBoxLine(const std::vector<std::string>& words, CollisionVolData& data)
{
    float v[6];
    if (words.size() != 7 || !ParsePayloadFloats(words, 1, 6, v))
        return false;
    VolumeBox box;
    box.transform = Mat4x4::Identity();
    box.transform.m[0][0] = v[3];
    box.transform.m[1][1] = v[4];
    box.transform.m[2][2] = v[5];
    box.transform.m[3][0] = v[0];
    box.transform.m[3][1] = v[1];
    box.transform.m[3][2] = v[2];
    box.inverse = Mat4x4::Invert(box.transform);
    data.boxes.push_back(box);
    return true;
}

// Box and animation lines add to their lists, while the other keywords overwrite, so the last one
// wins; id and agent share idWord. A known keyword with a wrong word count or an index out of
// range matches no branch and ends as an unknown line, except box, which has its own message.
bool VolumeLine(const std::vector<std::string>& words, CollisionVolText& out, std::string& what)
{
    CollisionVolData& data = out.data;
    const std::string& key = words[0];
    int32_t index = 0;
    if (key == "volume" && words.size() == 2)
        out.name = words[1];
    else if (key == "box")
        return VolumeBoxLine(words, data) || (what = "box needs a centre and three edge lengths", false);
    else if (key == "enter" && words.size() == 2)
        return ParsePayloadU32(words[1], data.enterKey);
    else if (key == "leave" && words.size() == 2)
        return ParsePayloadU32(words[1], data.leaveKey);
    else if (key == "ref" && words.size() == 3 && VolumeIndex(words[1], index))
        data.referenceKeys[index] = NameKeyOf(words[2].c_str());
    else if (key == "value" && words.size() == 3 && VolumeIndex(words[1], index))
        return ParsePayloadFloat(words[2], data.values[index]);
    else if (key == "nodeanim" && words.size() == 2)
        data.nodeAnimKeys.push_back(NameKeyOf(words[1].c_str()));
    else if (key == "materialanim" && words.size() == 2)
        data.materialAnimKeys.push_back(NameKeyOf(words[1].c_str()));
    else if (key == "id" && words.size() == 2)
        return ParsePayloadU32(words[1], data.idWord);
    else if (key == "agent" && words.size() == 2)
        data.idWord = NameKeyOf(words[1].c_str());
    else if (key == "delay" && words.size() == 2)
        return ParsePayloadFloat(words[1], data.startDelay);
    else
        return (what = "unknown line '" + key + "'", false);
    return true;
}

// Writes row by row, so a box's centre comes out as the 13th to 15th floats of its transform.
void WriteVolumeMatrix(ByteWriter& out, const Mat4x4& m)
{
    for (const auto& row : m.m)
        for (const float value : row)
            out.WriteF32(value);
}

} // namespace

bool CollisionVolText::Parse(std::string_view text, CollisionVolText& out, std::string& error)
{
    CollisionVolText read;
    if (!ForEachPayloadTextLine(text, error, [&](const std::vector<std::string>& words, std::string& what) {
            return VolumeLine(words, read, what);
        }))
        return false;
    out = std::move(read);
    return true;
}

// The order of the writes is the format. The two key arrays have a fixed length and carry no
// count, while boxes and both animation lists are preceded by theirs. One box and two node
// animations give 124 + 128 + 8 = 260 bytes.
std::vector<uint8_t> WriteCollisionVolPayload(const CollisionVolData& data)
{
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    out.WriteU32(static_cast<uint32_t>(data.boxes.size()));
    for (const VolumeBox& box : data.boxes) {
        WriteVolumeMatrix(out, box.transform);
        WriteVolumeMatrix(out, box.inverse);
    }
    out.WriteU32(data.enterKey);
    out.WriteU32(data.leaveKey);
    for (const uint32_t key : data.referenceKeys)
        out.WriteU32(key);
    for (const float value : data.values)
        out.WriteF32(value);
    out.WriteI32(static_cast<int32_t>(data.nodeAnimKeys.size()));
    for (const uint32_t key : data.nodeAnimKeys)
        out.WriteU32(key);
    out.WriteI32(static_cast<int32_t>(data.materialAnimKeys.size()));
    for (const uint32_t key : data.materialAnimKeys)
        out.WriteU32(key);
    out.WriteU32(data.idWord);
    out.WriteF32(data.startDelay);
    return bytes;
}
