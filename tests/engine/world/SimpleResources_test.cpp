/*
 * Payloads are written to byte vectors, loaded into resource objects through a ByteReader, and
 * compared with what the objects then hold. Cut or oversized payloads are loaded as well, to show
 * that a refused load leaves the object as it was. The library test also needs a class manager,
 * because its entries store name keys that LinkHandles turns into handles of living objects.
 */
#include "engine/geometry/Emiter_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/scene/Binary_Z.h"
#include "engine/scene/Object_Z.h"
#include "engine/text/Txt_Z.h"
#include "engine/world/GameObj_Z.h"
#include "tests/support/TestClassManager.h"
#include "tools/payloads/WorldPayload.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Sized(const std::string& text)
{
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    WriteSizedPayload(w, text);
    return bytes;
}

// Succeeds when Load accepts the bytes and has also read up to their end, so a payload with bytes
// left over counts as a failure too.
template <class T>
bool LoadFrom(T& object, const std::vector<uint8_t>& bytes)
{
    ByteReader reader(bytes.data(), bytes.size());
    return object.Load(reader) && reader.Remaining() == 0;
}

} // namespace

TEST(BinaryResource, CopiesItsBlockAndHasNoneForSizeZero)
{
    Binary_Z block;
    // The length 3 is given because the text holds a zero byte; without it the string would end
    // after its first byte.
    ASSERT_TRUE(LoadFrom(block, Sized(std::string("\x01\x00\x02", 3))));
    ASSERT_EQ(block.GetSize(), 3u);
    EXPECT_EQ(block.GetData()[2], 2);
    ASSERT_TRUE(LoadFrom(block, Sized("")));
    EXPECT_EQ(block.GetSize(), 0u);
    EXPECT_EQ(block.GetData(), nullptr);

    std::vector<uint8_t> cut = Sized("abcdef");
    cut.pop_back();
    // Two bytes go in first, so that the size of 2 after the refused load proves the block was
    // kept rather than emptied or half filled.
    ASSERT_TRUE(LoadFrom(block, Sized("xy")));
    EXPECT_FALSE(LoadFrom(block, cut));
    EXPECT_EQ(block.GetSize(), 2u);
}

TEST(TextResource, ReadsBackItsBytesThroughItsFile)
{
    Txt_Z text;
    ASSERT_TRUE(LoadFrom(text, Sized("0123456789")));
    File_Z* file = text.GetFile();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetSize(), 10u);
    EXPECT_EQ(file->GetName(), "Txt_Z::Load");
    char back[11] = {};
    ASSERT_TRUE(file->Read(10, back));
    EXPECT_STREQ(back, "0123456789");
    EXPECT_FALSE(file->Read(1, back));

    Txt_Z words;
    ASSERT_TRUE(LoadFrom(words, Sized("first line\r\nsecond")));
    char line[32];
    ASSERT_TRUE(words.GetFile()->ReadLine(line, sizeof(line)));
    EXPECT_STREQ(line, "first line");

    std::vector<uint8_t> cut = Sized("0123456789");
    cut.resize(8);
    EXPECT_FALSE(LoadFrom(text, cut));
    EXPECT_EQ(text.GetFile()->GetSize(), 10u);
}

TEST(GameObjLibrary, LoadsEntriesLinksAndFindsByKeyAndType)
{
    TestClassManager classes;
    classes->RegisterClass(nullptr, "Object_Z", &Construct<Object_Z>);
    classes->RegisterClass(nullptr, "GameObj_Z", &Construct<GameObj_Z>);
    const Handle_Z plain = classes->NewNamedObject(NameKeyOf("Object_Z"), NameKeyOf("PLAIN"));
    const Handle_Z mesh = classes->NewNamedObject(NameKeyOf("Object_Z"), NameKeyOf("MESHY"));
    classes.Get<Object_Z>(mesh)->type = 6;
    const Handle_Z libraryHandle = classes->NewNamedObject(NameKeyOf("GameObj_Z"), 1);
    GameObj_Z& library = *classes.Get<GameObj_Z>(libraryHandle);

    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    WriteGameObjPayload(w, {{"FIRST", 11, {NameKeyOf("PLAIN"), NameKeyOf("GONE")}}, {"SECOND", 12, {NameKeyOf("MESHY")}}});
    ASSERT_TRUE(LoadFrom(library, bytes));
    library.LinkHandles();
    ASSERT_EQ(library.GetEntries().GetCount(), 2u);
    EXPECT_STREQ(library.GetEntries()[1].name, "SECOND");
    EXPECT_EQ(library.GetEntries()[0].key, 11u);
    // No object is called GONE, so its link is null, but it keeps its slot in the entry.
    EXPECT_TRUE(library.GetEntries()[0].objects[1].IsNull());
    EXPECT_EQ(library.Find(NameKeyOf("MESHY"), 6), mesh);
    // Type 0 finds the object although its type is 6, so 0 does not filter, while 6 in the next
    // line rejects PLAIN.
    EXPECT_EQ(library.Find(NameKeyOf("MESHY"), 0), mesh);
    EXPECT_TRUE(library.Find(NameKeyOf("PLAIN"), 6).IsNull());
    EXPECT_EQ(library.FindVariant(NameKeyOf("PLAIN"), 0), plain);
    EXPECT_TRUE(library.FindVariant(NameKeyOf("PLAIN"), 1).IsNull());

    // Each prefix, from zero bytes up to one short of the whole, must be refused, and the count of
    // 2 checked further down shows that the entries survived them.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        ByteReader reader(bytes.data(), cut);
        ASSERT_FALSE(library.Load(reader)) << cut;
    }
    std::vector<uint8_t> longName;
    ByteWriter lw(longName);
    WriteGameObjPayload(lw, {{std::string(256, 'N'), 1, {}}});
    EXPECT_FALSE(LoadFrom(library, longName));
    EXPECT_EQ(library.GetEntries().GetCount(), 2u);

    for (const Handle_Z h : {plain, mesh, libraryHandle})
        classes->Delete(h, false);
}

TEST(EmiterResource, ReadsItsFourValues)
{
    Emiter_Z emiter;
    EXPECT_EQ(emiter.type, 15);
    EXPECT_FLOAT_EQ(emiter.width, 0.0f);
    EXPECT_FLOAT_EQ(emiter.angle, 40.0f);
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    for (float f : {3.0f, 2.0f, 4.0f, 8.0f})
        w.WriteF32(f);
    // Twelve bytes hold three of the four floats. Height is still its default 1 afterwards, where
    // storing values while reading would have left 2.
    ByteReader shortReader(bytes.data(), 12);
    EXPECT_FALSE(emiter.Load(shortReader));
    EXPECT_FLOAT_EQ(emiter.height, 1.0f);
    ASSERT_TRUE(LoadFrom(emiter, bytes));
    EXPECT_FLOAT_EQ(emiter.width, 3.0f);
    EXPECT_FLOAT_EQ(emiter.height, 2.0f);
    EXPECT_FLOAT_EQ(emiter.radius, 4.0f);
    EXPECT_FLOAT_EQ(emiter.angle, 8.0f);
}
