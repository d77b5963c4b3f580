/*
 * Turns save and load requests into one protected file per save. Each request marks the operation
 * finished, gets a protection context for the current sign-in, builds the path, then hands the
 * bytes to SaveFile and ReplaceFile. The outcome goes through Finish, which keeps it for one later
 * GetStatus call. The context is made on demand: Open, Close and a change of sign-in kind drop it,
 * and the next request makes another.
 */
#include "platform/os/SaveGamePc_Z.h"

#include "platform/os/LocalLiveService.h"
#include "platform/os/SaveFile.h"
#include "platform/os/UserFolders.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <span>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Set in infoFlags when the current context was made for sign-in state 1, so that EnsureContext
// can notice a change of kind.
constexpr uint32_t kInfoFlagSigninOne = 0x1;

// Borrows the descriptor: DoRead opens it and closes it after the last read.
class FileSource : public SaveFile::Source {
public:
    FileSource(int fd, uint64_t size) : fd(fd), remaining(size) {}
    uint64_t Remaining() const override { return remaining; }
    bool Read(uint8_t* out, size_t size) override
    {
        // One read may deliver fewer bytes than asked, so the loop goes on until size reaches 0.
        while (size > 0) {
            const ssize_t got = ::read(fd, out, size);
            if (got < 0 && errno == EINTR)
                continue;
            // 0 is the end of the file, which is a short read here just as an error is.
            if (got <= 0)
                return false;
            out += got;
            size -= static_cast<size_t>(got);
            // The file can grow after its size was taken; the clamp stops the unsigned count from
            // wrapping below 0.
            remaining -= std::min<uint64_t>(remaining, static_cast<uint64_t>(got));
        }
        return true;
    }

private:
    int fd;
    uint64_t remaining;
};

} // namespace

// The live service is held by reference and must outlive this object.
SaveGamePc_Z::SaveGamePc_Z(std::string dataFolder, LocalLiveService& live)
    : dataFolder(std::move(dataFolder)), live(live)
{
}

SaveGamePc_Z::~SaveGamePc_Z() = default;

void SaveGamePc_Z::Init()
{
    // The online service's own save hook has nothing to do without the service.
}

bool SaveGamePc_Z::Open()
{
    context.reset();
    infoSize = 8;
    infoFlags = 0;
    operationState = kStateIdle;
    return true;
}

void SaveGamePc_Z::Close()
{
    // The state and last result stay, so GetStatus can still report a finished operation after
    // Close.
    context.reset();
}

void SaveGamePc_Z::InstallFiles()
{
}

bool SaveGamePc_Z::IsSafeName(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return false;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        return false;
    for (const char* c = name; *c; ++c) {
        // Without the cast, a signed char from 0x80 up would be negative and fail the test for
        // bytes below 0x20; with it, UTF-8 names pass.
        const unsigned char byte = static_cast<unsigned char>(*c);
        // A drive ("C:") and both separators would leave the folder; control bytes have no place in
        // a file name.
        if (byte == '/' || byte == '\\' || byte == ':' || byte < 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

// With the data folder "/data/", gamer "Player1" and name "career" this gives
// "/data/Player1/career.sav". A built path always has text, so an empty one can only mean refusal.
std::string SaveGamePc_Z::SavePath(const char* name) const
{
    const std::string& gamer = live.GetGamerName();
    if (!IsSafeName(gamer.c_str()) || !IsSafeName(name))
        return {};
    return dataFolder + gamer + "/" + name + ".sav";
}

// Sign-in state 0 refuses the request; 1 is one kind and every other state the second. Going from
// 1 to 2 finds the flag set but kindOne false, so the old context is dropped and one is made from
// a newly fetched secret.
bool SaveGamePc_Z::EnsureContext()
{
    const int signin = live.GetSigninState();
    if (signin == 0)
        return false;
    const bool kindOne = signin == 1;
    if (context && ((infoFlags & kInfoFlagSigninOne) != 0) != kindOne)
        context.reset();
    if (!context) {
        infoFlags = kindOne ? (infoFlags | kInfoFlagSigninOne) : (infoFlags & ~kInfoFlagSigninOne);
        // Without a secret the context stays null, so the next request tries again.
        const auto secret = live.GetSecret();
        if (!secret)
            return false;
        context = std::make_unique<DataProtection>(*secret);
        ++contextsMade;
    }
    return true;
}

int32_t SaveGamePc_Z::Finish(int32_t result)
{
    lastResult = result;
    return result;
}

int32_t SaveGamePc_Z::DoWrite(const char* name, const uint8_t* data, uint32_t size)
{
    // Set before the first early return, so that GetStatus reports refused requests too.
    operationState = kStateFinished;
    if (!EnsureContext())
        return Finish(kResultNoDevice);
    const std::string path = SavePath(name);
    if (path.empty())
        return Finish(kResultWriteFailed);
    // The gamer's folder may exist already; any other failure shows at the file's creation.
    UserFolders::MakeDirectory(dataFolder + live.GetGamerName());
    const std::vector<uint8_t> header = SaveFile::BuildHeader(*context, live.GetGamerName(), data, size);
    if (header.empty())
        return Finish(kResultWriteFailed);
    // The order of the parts is the order in the file: header first, then the payload straight
    // from the caller's memory.
    const std::span<const uint8_t> parts[] = {{header.data(), header.size()}, {data, size}};
    return Finish(ReplaceFile::Write(path, parts, writeStep) ? kResultOk : kResultWriteFailed);
}

int32_t SaveGamePc_Z::DoRead(const char* name, uint8_t* buffer, uint32_t size)
{
    operationState = kStateFinished;
    if (!EnsureContext())
        return Finish(kResultNoDevice);
    const std::string path = SavePath(name);
    if (path.empty())
        return Finish(kResultMissing);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Finish(kResultMissing);
    struct stat info{};
    // Only a regular file has a meaningful st_size, and that size becomes the limit SaveFile::Read
    // checks L against.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Finish(kResultMissing);
    }
    FileSource source(fd, static_cast<uint64_t>(info.st_size));
    const int32_t result = SaveFile::Read(source, *context, live.GetGamerName(), buffer, size);
    ::close(fd);
    return Finish(result);
}

int32_t SaveGamePc_Z::WriteSave(const char* name, const void* data, uint32_t size)
{
    return DoWrite(name, static_cast<const uint8_t*>(data), size);
}

int32_t SaveGamePc_Z::WriteSaveAsync(const char* name, const void* data, uint32_t size)
{
    // The work is over before this returns; a caller that polls GetStatus finds it finished at the
    // first call.
    return WriteSave(name, data, size);
}

int32_t SaveGamePc_Z::ReadSave(const char* name, void* buffer, uint32_t size)
{
    return DoRead(name, static_cast<uint8_t*>(buffer), size);
}

int32_t SaveGamePc_Z::ReadSaveAsync(const char* name, void* buffer, uint32_t size)
{
    return ReadSave(name, buffer, size);
}

int32_t SaveGamePc_Z::CheckDevice()
{
    return kCheckDeviceAnswer;
}

uint32_t SaveGamePc_Z::GetFreeSpace()
{
    struct statvfs info{};
    // An empty data folder makes save paths relative, so the current folder is asked instead;
    // statvfs fails on an empty path.
    if (::statvfs(dataFolder.empty() ? "." : dataFolder.c_str(), &info) != 0)
        return 0;
    // The product of two 64-bit counts can exceed 64 bits, hence the 128-bit type.
    const unsigned __int128 bytes = static_cast<unsigned __int128>(info.f_bavail) * info.f_frsize;
    // The limit is compared in bytes although the normal answer is in KiB: 1 GiB free gives
    // 1048576, while 2 GiB gives 0x7FFFFFFF.
    if (bytes >= kMaxFreeSpace)
        return kMaxFreeSpace;
    return static_cast<uint32_t>(bytes >> 10);
}

void SaveGamePc_Z::SizeToKiB(int32_t bytes, int32_t& out)
{
    // Rounds down, except that 1 to 1023 bytes count as 1 KiB: 0 gives 0, 500 gives 1, 1536 gives
    // 1 and 2048 gives 2.
    out = bytes >> 10;
    if (bytes >= 1 && bytes <= 1023)
        out = 1;
}

uint32_t SaveGamePc_Z::ProtectedSize(uint32_t size)
{
    return static_cast<uint32_t>(DataProtection::ProtectedSize(size));
}

void SaveGamePc_Z::GetStatus(int32_t& state, int32_t& result)
{
    state = operationState;
    // Reporting the end returns the state to idle, so a second call gives 0 and leaves result
    // untouched. Of two operations run before a call, only the later is reported.
    if (operationState == kStateFinished) {
        result = lastResult;
        operationState = kStateIdle;
    }
}

const char* SaveGamePc_Z::GetGamerName() const
{
    return live.GetGamerName().c_str();
}
