/*
 * `AppendParticleDirective` takes a line already split into words and an object name, and appends
 * to a key and a payload buffer. Two tests load the payload back through the engine's classes,
 * while the warp line is checked at fixed byte offsets. The last test holds the function to
 * leaving both buffers untouched when it refuses a line.
 */
#include "tools/bigfile/ParticleDirectives.h"

#include "engine/geometry/ParticlesData_Z.h"
#include "engine/geometry/Particles_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/NameKey_Z.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

namespace {

// Splits at any run of white space, so no empty words arise, and a blank line gives an empty list.
std::vector<std::string> Split(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

} // namespace

TEST(ParticleDirectives, AParticlesLineMakesASystemThatLoadsBack)
{
    std::vector<uint8_t> key;
    std::vector<uint8_t> payload;
    std::string what;
    ASSERT_TRUE(AppendParticleDirective(
        Split("particles capacity 300 emitter SPARK_MAT 200 40 2.5 1.5 0.3 0.4 1 0.5 0.25 emitter SMOKE 10 5 1 0 2 0 "
              "0.5 0.5 0.5 flags 0x3"),
        "FX", key, payload, what))
        << what;
    Particles_Z read;
    ByteReader cursor(payload.data(), payload.size());
    ASSERT_TRUE(read.Load(cursor));
    EXPECT_EQ(cursor.Remaining(), 0u);
    EXPECT_EQ(read.capacity, 300);
    ASSERT_EQ(read.emitters.size(), 2u);
    const ParticleEmitter& spark = read.emitters[0];
    EXPECT_EQ(spark.materialReference.Value(), NameKeyOf("SPARK_MAT"));
    EXPECT_EQ(spark.elementCount, 200);
    EXPECT_EQ(spark.emissionAmount, 40);
    EXPECT_EQ(spark.life, 2.5f);
    EXPECT_EQ(spark.speed, 1.5f);
    EXPECT_EQ(spark.sizeFactorA, 0.3f);
    EXPECT_EQ(spark.firstSpread, 0.4f);
    // The `flags` word belongs to the emitter it follows. The first emitter has none and gets
    // `kLoop`, and the second takes 0x3 from the line.
    EXPECT_EQ(spark.flags, ParticleEmitter::kLoop);
    ASSERT_EQ(spark.startColourTrack.keys.GetCount(), 1u);
    // The last three of an emitter's nine numbers are its colour, 1 0.5 0.25, stored as a track
    // with a single key. Index 2 is therefore 0.25.
    EXPECT_EQ(spark.startColourTrack.keys[0].values[2], 0.25f);
    EXPECT_EQ(read.emitters[1].flags, 0x3u);
    // The key part: name key, object type 18, drawn through its data rather than itself.
    ASSERT_GE(key.size(), 2u);
    uint16_t type = 0;
    // The type is the key's last two bytes and the flags are the four before them, so both are
    // found from the end. `memcpy` is used because these positions need not be aligned.
    std::memcpy(&type, key.data() + key.size() - 2, 2);
    EXPECT_EQ(type, 18);
    uint32_t flags = 0;
    std::memcpy(&flags, key.data() + key.size() - 6, 4);
    // Of the two bits in 0x60, 0x40 must be set and 0x20 clear.
    EXPECT_EQ(flags & 0x60u, 0x40u);
}

TEST(ParticleDirectives, AParticlesDataLineMakesStatesThatLoadBack)
{
    std::vector<uint8_t> key;
    std::vector<uint8_t> payload;
    std::string what;
    ASSERT_TRUE(AppendParticleDirective(Split("particlesdata fade 80 2 states 200 10"), "FXD", key, payload, what))
        << what;
    ParticlesData_Z read;
    ByteReader cursor(payload.data(), payload.size());
    ASSERT_TRUE(read.Load(cursor));
    EXPECT_EQ(read.GetFlags(), 0x101u);
    EXPECT_EQ(read.FadeOutDistance(), 80.0f);
    EXPECT_EQ(read.FadeInDistance(), 2.0f);
    // Each number after `states` makes one instance with that element count: 200 and 10.
    ASSERT_EQ(read.instances.GetCount(), 2u);
    EXPECT_EQ(read.instances[1].elementCount, 10);
    EXPECT_EQ(read.instances[0].reservation, -1);
}

TEST(ParticleDirectives, AWarpLineWritesItsBlockFacesAndRoot)
{
    std::vector<uint8_t> key;
    std::vector<uint8_t> payload;
    std::string what;
    ASSERT_TRUE(AppendParticleDirective(Split("warp flags 0x40 box 50 faces A B C D E F root SKY"), "WARP", key,
                                        payload, what))
        << what;
    // The block of 112 bytes is followed by seven name keys, six faces and the root, and a closing
    // word: 112 + 28 + 4 = 144.
    ASSERT_EQ(payload.size(), 112u + 7 * 4 + 4);
    uint32_t words[3];
    std::memcpy(words, payload.data(), 4);
    EXPECT_EQ(words[0], 0x40u);
    float corner[3];
    // Past the four flag bytes the block holds triples of floats. This is the seventh, at byte 76,
    // and it is the corner where all three axes are at +50.
    std::memcpy(corner, payload.data() + 4 + 6 * 12, sizeof corner);
    EXPECT_EQ(corner[0], 50.0f);
    EXPECT_EQ(corner[1], 50.0f);
    EXPECT_EQ(corner[2], 50.0f);
    std::memcpy(words, payload.data() + 112, 4);
    EXPECT_EQ(words[0], NameKeyOf("A"));
    // Six face keys of four bytes put the root's key 24 bytes further on, with the zero word right
    // behind it.
    std::memcpy(words, payload.data() + 112 + 24, 8);
    EXPECT_EQ(words[0], NameKeyOf("SKY"));
    EXPECT_EQ(words[1], 0u);
}

TEST(ParticleDirectives, WrongLinesChangeNothing)
{
    for (const char* line : {"particles", "particles emitter M 1 2", "particles capacity 70000 emitter M 1 1 1 1 1 1 1 1 1",
                             "particlesdata fade 1", "particlesdata", "warp box 0", "warp box 5 faces A B",
                             "warp spin 3 box 5"}) {
        // The buffers start with one byte each, so both an append and a clearing would be noticed.
        std::vector<uint8_t> key{1};
        std::vector<uint8_t> payload{2};
        std::string what;
        EXPECT_FALSE(AppendParticleDirective(Split(line), "X", key, payload, what)) << line;
        EXPECT_FALSE(what.empty()) << line;
        EXPECT_EQ(key, std::vector<uint8_t>{1});
        EXPECT_EQ(payload, std::vector<uint8_t>{2});
    }
}
