/*
 * Drives the save device against real files in a temporary folder, then the gamer service and the
 * block protection it relies on. A save goes to data/<gamer>/<name>.sav, sealed with the gamer's
 * name and a secret kept in the folder above, so a test can damage, move or forge the file
 * directly and read it back through the device. The number answered tells the cases apart: 0 is
 * success, 7 nothing that can be opened, 8 too little or unusable data, 9 a write refused or
 * failed, 12 nobody signed in and 23 a failed check.
 */
#include "platform/os/SaveGamePc_Z.h"

#include "platform/os/LocalLiveService.h"
#include "platform/os/SaveFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// Fills the bytes in steps of 7 from the seed, wrapping at 256: seed 3 gives 3, 10, 17 and so on.
// Different seeds give different contents, which lets a test tell an old save from a new one.
std::vector<uint8_t> Payload(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 7);
    return bytes;
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class SaveDevice : public ::testing::Test {
protected:
    std::string DataFolder() const { return folder / "data/"; }
    std::string SaveFilePath(const std::string& gamer, const std::string& name) const
    {
        return DataFolder() + gamer + "/" + name + ".sav";
    }

    // Members are built in this order and destroyed in reverse: the device needs both the folder
    // and the live service. The comma expression creates the data folder before its path is handed
    // to the device.
    TempFolder folder;
    LocalLiveService live{folder.Path(), "Ana"};
    SaveGamePc_Z device{(std::filesystem::create_directories(folder / "data"), folder / "data/"), live};
    std::vector<uint8_t> payload = Payload(300, 3);
};

} // namespace

TEST_F(SaveDevice, RoundTripsASaveAndRefusesChangedOrMovedOnes)
{
    ASSERT_TRUE(device.Open());
    ASSERT_EQ(device.WriteSave("25001", payload.data(), 300), 0);
    std::vector<uint8_t> read(300);
    EXPECT_EQ(device.ReadSave("25001", read.data(), 300), 0);
    EXPECT_EQ(read, payload);

    // Asking for more than the payload holds is a short read.
    std::vector<uint8_t> more(301);
    EXPECT_EQ(device.ReadSave("25001", more.data(), 301), 8);

    // A save copied into another gamer's folder no longer unprotects.
    std::filesystem::create_directories(DataFolder() + "Bo");
    std::filesystem::copy_file(SaveFilePath("Ana", "25001"), SaveFilePath("Bo", "25001"));
    live.SetGamerName("Bo");
    const int32_t moved = device.ReadSave("25001", read.data(), 300);
    // Either refusal passes; what matters is that the copy does not load under the other name.
    EXPECT_TRUE(moved == 8 || moved == 23) << moved;
    live.SetGamerName("Ana");

    // Changing the payload's check value afterwards shows as damage.
    std::vector<uint8_t> bytes = FileBytes(SaveFilePath("Ana", "25001"));
    // Flipping one bit keeps the file's length, so the size checks still pass and the answer is 23
    // instead of 8.
    bytes.back() ^= 0x40;
    WriteBytes(SaveFilePath("Ana", "25001"), bytes);
    EXPECT_EQ(device.ReadSave("25001", read.data(), 300), 23);

    // An empty file exists but holds no header, hence 8; a file that is not there gives 7.
    WriteBytes(SaveFilePath("Ana", "empty"), {});
    EXPECT_EQ(device.ReadSave("empty", read.data(), 300), 8);
    EXPECT_EQ(device.ReadSave("missing", read.data(), 300), 7);
}

TEST_F(SaveDevice, WithNobodySignedInEverySaveAndLoadAnswers12AndTouchesNoFile)
{
    live.SetGamerName("");
    std::vector<uint8_t> read(300);
    EXPECT_EQ(device.WriteSave("25001", payload.data(), 300), 12);
    EXPECT_EQ(device.ReadSave("25001", read.data(), 300), 12);
    EXPECT_EQ(device.WriteSaveAsync("25001", payload.data(), 300), 12);
    EXPECT_TRUE(std::filesystem::is_empty(DataFolder()));
    // The secret is not created either: without a gamer the device stops before it needs any
    // protection.
    EXPECT_FALSE(std::filesystem::exists(folder / LocalLiveService::kSecretFileName));
}

TEST_F(SaveDevice, AFailedWriteKeepsThePreviousSaveWhole)
{
    ASSERT_EQ(device.WriteSave("25001", payload.data(), 300), 0);
    const std::vector<uint8_t> before = FileBytes(SaveFilePath("Ana", "25001"));

    // The write stops after the header, half-way through the file.
    const std::vector<uint8_t> second = Payload(300, 90);
    // The counter lives inside the lambda. Call 1 writes for real; on call 2 the && stops before
    // WriteAll, so nothing is written and the step reports failure.
    device.writeStep = [calls = 0](int fd, const uint8_t* bytes, size_t size) mutable {
        return ++calls == 1 && ReplaceFile::WriteAll(fd, bytes, size);
    };
    EXPECT_EQ(device.WriteSave("25001", second.data(), 300), 9);
    EXPECT_EQ(FileBytes(SaveFilePath("Ana", "25001")), before);
    // The half-written data went to the .tmp file, which must be gone after the failure; the real
    // file is replaced after a complete write.
    EXPECT_FALSE(std::filesystem::exists(SaveFilePath("Ana", "25001") + ".tmp"));
    std::vector<uint8_t> read(300);
    EXPECT_EQ(device.ReadSave("25001", read.data(), 300), 0);
    EXPECT_EQ(read, payload);

    device.writeStep = nullptr;
    EXPECT_EQ(device.WriteSave("25001", second.data(), 300), 0);
    EXPECT_EQ(device.ReadSave("25001", read.data(), 300), 0);
    EXPECT_EQ(read, second);
}

TEST_F(SaveDevice, RefusesNamesThatLeaveTheirFolder)
{
    std::vector<uint8_t> read(300);
    // Each name is empty, a dot name, or contains a separator, a drive colon or a control
    // character. A refused name reads like a missing save (7) and writes like a failed one (9).
    for (const char* name : {"", ".", "..", "../x", "a/b", "a\\b", "C:x", "/etc/passwd", "a\nb"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(device.WriteSave(name, payload.data(), 300), 9);
        EXPECT_EQ(device.ReadSave(name, read.data(), 300), 7);
    }
    // The gamer's name becomes a folder, so it must obey the same rules. The empty name is absent
    // here because it means signed out and answers 12.
    for (const char* gamer : {"..", "a/b", "x\\y", "D:"}) {
        SCOPED_TRACE(gamer);
        live.SetGamerName(gamer);
        EXPECT_EQ(device.WriteSave("25001", payload.data(), 300), 9);
        EXPECT_EQ(device.ReadSave("25001", read.data(), 300), 7);
    }
    EXPECT_TRUE(std::filesystem::is_empty(DataFolder()));
}

TEST_F(SaveDevice, AHugeStoredLengthIsRefusedUnread)
{
    std::filesystem::create_directories(DataFolder() + "Ana");
    // The file starts with a little-endian length: these four bytes make 0x7FFFFFFF, about 2 GB,
    // in a file of 400 bytes. It must be compared with the file's size before any buffer is sized
    // from it.
    std::vector<uint8_t> bytes = {0xFF, 0xFF, 0xFF, 0x7F};
    bytes.resize(400, 0);
    WriteBytes(SaveFilePath("Ana", "huge"), bytes);
    std::vector<uint8_t> read(300);
    EXPECT_EQ(device.ReadSave("huge", read.data(), 300), 8);
    // A length within the file but beyond any protected block is refused as well.
    bytes[0] = 200;
    bytes[1] = bytes[2] = bytes[3] = 0;
    WriteBytes(SaveFilePath("Ana", "huge"), bytes);
    EXPECT_EQ(device.ReadSave("huge", read.data(), 300), 8);
}

TEST_F(SaveDevice, ReportsAnEndedOperationOnce)
{
    int32_t state = -1;
    int32_t result = -1;
    device.GetStatus(state, result);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(device.WriteSaveAsync("25001", payload.data(), 300), 0);
    // The asynchronous call has already ended when it returns, so the first query finds state 2
    // with its result. That query also clears it: the next one gives state 0 and leaves the result
    // variable untouched, as the -1 shows.
    device.GetStatus(state, result);
    EXPECT_EQ(state, 2);
    EXPECT_EQ(result, 0);
    result = -1;
    device.GetStatus(state, result);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(result, -1);
    std::vector<uint8_t> read(300);
    EXPECT_EQ(device.ReadSaveAsync("absent", read.data(), 300), 7);
    device.GetStatus(state, result);
    EXPECT_EQ(state, 2);
    EXPECT_EQ(result, 7);
}

TEST_F(SaveDevice, SmallOperationsAnswerAsTheCareerExpects)
{
    EXPECT_EQ(device.CheckDevice(), 27);
    const uint32_t free = device.GetFreeSpace();
    EXPECT_GT(free, 0u);
    // The upper bound keeps the figure positive when it is held in a signed 32-bit number, however
    // large the disk is.
    EXPECT_LE(free, 0x7FFFFFFFu);
    struct Case {
        int32_t bytes;
        int32_t kib;
    };
    // The division by 1024 drops the remainder, so 2047 gives 1, but a size from 1 to 1023 is
    // raised to 1 so that it does not show as nothing. Zero stays 0, and -2048 gives -2.
    for (const Case c : {Case{0, 0}, {1, 1}, {1023, 1}, {1024, 1}, {2047, 1}, {2048, 2}, {-2048, -2}}) {
        int32_t out = -99;
        device.SizeToKiB(c.bytes, out);
        EXPECT_EQ(out, c.kib) << c.bytes;
    }
    EXPECT_EQ(device.ProtectedSize(4), 4u + DataProtection::kCheckBytes);
}

TEST_F(SaveDevice, MakesItsProtectionContextOncePerSigninKind)
{
    ASSERT_EQ(device.WriteSave("a", payload.data(), 300), 0);
    ASSERT_EQ(device.WriteSave("b", payload.data(), 300), 0);
    EXPECT_EQ(device.ContextsMade(), 1);
    live.SetGamerName("");
    EXPECT_EQ(device.WriteSave("c", payload.data(), 300), 12);
    live.SetGamerName("Ana");
    std::vector<uint8_t> read(300);
    EXPECT_EQ(device.ReadSave("a", read.data(), 300), 0);
    // Signing out and in again reuses the context made by the first write, so the count stays at
    // 1.
    EXPECT_EQ(device.ContextsMade(), 1);
}

TEST(LocalLiveService, KeepsItsSecretAcrossRunsAndLeavesADamagedKeyAlone)
{
    TempFolder folder;
    LocalLiveService first(folder.Path(), "AVeryLongGamerNameIndeed");
    // Names are cut to 16 characters.
    EXPECT_EQ(first.GetGamerName(), "AVeryLongGamerNa");
    const auto secret = first.GetSecret();
    ASSERT_TRUE(secret);
    EXPECT_EQ(std::filesystem::status(folder / LocalLiveService::kSecretFileName).permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    LocalLiveService second(folder.Path(), "x");
    // The second service has another gamer name but the same folder, so the secret belongs to the
    // folder, not the gamer.
    EXPECT_EQ(second.GetSecret(), secret);

    WriteBytes(folder / LocalLiveService::kSecretFileName, {1, 2, 3});
    LocalLiveService third(folder.Path(), "x");
    EXPECT_FALSE(third.GetSecret());
    // The 3-byte file must not be replaced by a fresh secret: saves sealed with the old one could
    // then no longer be opened, even if the right file were put back later.
    EXPECT_EQ(FileBytes(folder / LocalLiveService::kSecretFileName), (std::vector<uint8_t>{1, 2, 3}));
}

TEST(DataProtection, BindsTheBlockToTheGamerAndTheInstallation)
{
    const DataProtection::Secret key{1, 2, 3};
    const DataProtection protection(key);
    const uint8_t block[4] = {9, 8, 7, 6};
    uint8_t sealed[4 + DataProtection::kCheckBytes];
    ASSERT_TRUE(protection.Protect("Ana", block, 4, sealed));
    uint8_t out[4] = {};
    EXPECT_TRUE(protection.Unprotect("Ana", sealed, sizeof(sealed), out, sizeof(out)));
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), std::vector<uint8_t>(block, block + 4));
    EXPECT_FALSE(protection.Unprotect("Bo", sealed, sizeof(sealed), out, sizeof(out)));
    // One differing key byte is enough for a refusal, as is one changed bit of the sealed block
    // below.
    EXPECT_FALSE(DataProtection(DataProtection::Secret{1, 2, 4}).Unprotect("Ana", sealed, sizeof(sealed), out, 4));
    sealed[0] ^= 1;
    EXPECT_FALSE(protection.Unprotect("Ana", sealed, sizeof(sealed), out, sizeof(out)));
    // The reference vector of the keyed hash: key 00..0f over the bytes 00..0e.
    DataProtection::Secret reference{};
    // Fifteen bytes are one full 8-byte word and a tail of 7, so both the word loop and the final
    // partial word of the hash are exercised.
    uint8_t message[15];
    for (int i = 0; i < 16; ++i)
        reference[i] = static_cast<uint8_t>(i);
    for (int i = 0; i < 15; ++i)
        message[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(DataProtection::SipHash24(reference, message, 15), 0xa129ca6149be45e5ull);
}
