/*
 * Runs the sound tool in-process on small text descriptions and checks its files by handing them
 * to later commands. Order matters in the first test, because info and decode read what wav, bank
 * and adpcm have just written to the temporary folder. The second test feeds in descriptions that
 * fail and looks for the number of the bad line in the message.
 */
#include "tools/sndtool/SoundTool.h"

#include "tests/support/TempFolder.h"
#include "tools/sound/WavFileReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

int RunTool(const std::vector<std::string>& words, std::string& out)
{
    std::string error;
    const int code = RunSoundTool(words, out, error);
    // Joins the error text to the output, so one string serves both the searches and the failure
    // messages.
    out += error;
    return code;
}

} // namespace

TEST(SoundToolStreams, WritesMusicWithMarkersAndABankThatDecodeBack)
{
    TempFolder folder;
    folder.Write("music.txt", "rate 22050\ntone 0.5 300\ncue START 0\ncue \"END BAR\" 11000\n");
    folder.Write("bank.txt", "rate 11025\nline \"TT 1\" tone 0.25 400\nline TWO tone 0.1 800\n");
    std::string out;
    ASSERT_EQ(RunTool({"wav", folder / "music.txt", folder / "music.wav"}, out), kSoundToolOk) << out;
    ASSERT_EQ(RunTool({"info", folder / "music.wav"}, out), kSoundToolOk) << out;
    // Half a second at 22050 Hz is 11025 samples of 2 bytes, so 22050 bytes after the 44 header
    // bytes.
    EXPECT_NE(out.find("data offset 44 size 22050"), std::string::npos) << out;
    // The cue at sample 11000 is reported as a file offset: 44 + 2 * 11000 = 22044.
    EXPECT_NE(out.find(" at 22044\n"), std::string::npos) << out;

    ASSERT_EQ(RunTool({"bank", folder / "bank.txt", folder / "lines.sdx"}, out), kSoundToolOk) << out;
    ASSERT_EQ(RunTool({"decode", folder / "lines.sdx", "TT 1", folder / "tt1.wav"}, out), kSoundToolOk) << out;
    const std::string decoded = TempFolder::Read(folder / "tt1.wav");
    WavFileContent wav;
    std::string why;
    ASSERT_TRUE(ReadWavFile(reinterpret_cast<const uint8_t*>(decoded.data()), decoded.size(), wav, why)) << why;
    EXPECT_EQ(wav.sampleRate, 11025u);
    EXPECT_EQ(wav.samples.size(), 44u * 128); // 2756 samples round up to 44 blocks of 64
    EXPECT_EQ(RunTool({"decode", folder / "lines.sdx", "THREE", folder / "x.wav"}, out), kSoundToolFailed);

    ASSERT_EQ(RunTool({"adpcm", "tone", "0.2", "440", "22050", folder / "t.aif"}, out), kSoundToolOk) << out;
    ASSERT_EQ(RunTool({"info", folder / "t.aif"}, out), kSoundToolOk) << out;
    // 64 samples of 4 bits fill 32 bytes, and a 4-byte block header makes the align 36.
    EXPECT_NE(out.find("format 0x69 channels 1 rate 22050 bits 4 align 36"), std::string::npos) << out;
    ASSERT_EQ(RunTool({"decode", folder / "t.aif", folder / "t.wav"}, out), kSoundToolOk) << out;
}

TEST(SoundToolStreams, NamesTheLineItCannotUse)
{
    TempFolder folder;
    folder.Write("bank.txt", "rate 22050\nline \"A\" tone 0.1 100\nline \"B\" noise 3\n");
    std::string out;
    EXPECT_EQ(RunTool({"bank", folder / "bank.txt", folder / "x.sdx"}, out), kSoundToolFailed);
    EXPECT_NE(out.find("line 3"), std::string::npos) << out;
    folder.Write("music.txt", "channels 3\n");
    EXPECT_EQ(RunTool({"wav", folder / "music.txt", folder / "x.wav"}, out), kSoundToolFailed);
    EXPECT_NE(out.find("line 1"), std::string::npos) << out;
}
