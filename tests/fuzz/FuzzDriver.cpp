#include "tests/fuzz/FuzzDriver.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct NamedFuzzEntry {
    const char* name;
    FuzzEntry entry;
};

// Filled by static constructors, so it must exist before the first of them runs.
std::vector<NamedFuzzEntry>& FuzzEntries()
{
    static std::vector<NamedFuzzEntry> entries;
    return entries;
}

FuzzEntry gSelectedEntry = nullptr;

std::string_view BaseName(std::string_view path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

FuzzEntry FindFuzzEntry(std::string_view name)
{
    for (const NamedFuzzEntry& named : FuzzEntries())
        if (name == named.name)
            return named.entry;
    return nullptr;
}

void ListFuzzEntries()
{
    std::fprintf(stderr, "ridge_fuzz_driver: run it through a target's link (or set RIDGE_FUZZ_TARGET); targets:\n");
    for (const NamedFuzzEntry& named : FuzzEntries())
        std::fprintf(stderr, "  %s\n", named.name);
}

/// One run of a plan: the target, the file its output goes to and its libFuzzer arguments.
struct PlannedFuzzRun {
    std::string name;
    std::string log;
    std::vector<std::string> arguments;
};

// A line: the target's name, the log file, then the arguments, separated by tabs.
bool ReadFuzzPlan(const char* path, std::vector<PlannedFuzzRun>& runs)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        std::vector<std::string> fields;
        size_t start = 0;
        for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            fields.push_back(line.substr(start, tab - start));
        fields.push_back(line.substr(start));
        if (fields.size() < 2 || fields[0].empty() || fields[1].empty())
            return false;
        runs.push_back({fields[0], fields[1], {fields.begin() + 2, fields.end()}});
    }
    return true;
}

// The argument list a forked run goes on with: libFuzzer keeps pointers into it for the whole run.
std::vector<std::string> gRunArguments;
std::vector<char*> gRunArgumentPointers;

// In the forked child: output to the run's log, the run's entry chosen and its arguments in place of
// the driver's (argv[0] stays, as libFuzzer requires).
void BecomePlannedRun(const PlannedFuzzRun& run, int* argc, char*** argv)
{
    const int log = open(run.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (log < 0 || dup2(log, STDOUT_FILENO) < 0 || dup2(log, STDERR_FILENO) < 0) {
        std::fprintf(stderr, "ridge_fuzz_driver: cannot write %s\n", run.log.c_str());
        std::_Exit(2);
    }
    close(log);
    gSelectedEntry = FindFuzzEntry(run.name);
    if (gSelectedEntry == nullptr) {
        std::fprintf(stderr, "ridge_fuzz_driver: no fuzz target named \"%s\"\n", run.name.c_str());
        std::_Exit(2);
    }
    gRunArguments.assign(1, (*argv)[0]);
    gRunArguments.insert(gRunArguments.end(), run.arguments.begin(), run.arguments.end());
    for (std::string& argument : gRunArguments)
        gRunArgumentPointers.push_back(argument.data());
    gRunArgumentPointers.push_back(nullptr);
    *argc = static_cast<int>(gRunArguments.size());
    *argv = gRunArgumentPointers.data();
}

// Runs every run of the plan, `jobs` at a time, each in a child forked from this process: the start-up
// (loading, the sanitizers' set-up, the libraries' static objects) is done once for all of them, and each
// child's libFuzzer counts its time from its own start. Returns only in a child, ready for its run; the
// parent prints "fuzzing <name>" as each run starts and "finished <exit code> <name>" as it ends, then
// exits.
void ServeFuzzPlan(const char* path, int jobs, int* argc, char*** argv)
{
    std::vector<PlannedFuzzRun> runs;
    if (!ReadFuzzPlan(path, runs)) {
        std::fprintf(stderr, "ridge_fuzz_driver: cannot read the plan %s\n", path);
        std::exit(2);
    }
    std::map<pid_t, size_t> running;
    size_t next = 0;
    while (next < runs.size() || !running.empty()) {
        while (next < runs.size() && running.size() < static_cast<size_t>(jobs)) {
            std::printf("fuzzing %s\n", runs[next].name.c_str());
            // Nothing buffered may reach the child, which would write it again.
            std::fflush(stdout);
            const pid_t child = fork();
            if (child == 0) {
                BecomePlannedRun(runs[next], argc, argv);
                return;
            }
            if (child < 0)
                std::printf("finished 127 %s\n", runs[next].name.c_str());
            else
                running.emplace(child, next);
            ++next;
        }
        if (running.empty())
            continue;
        int status = 0;
        const pid_t ended = waitpid(-1, &status, 0);
        if (ended < 0 && errno == EINTR)
            continue;
        if (ended < 0)
            break;
        const auto found = running.find(ended);
        if (found == running.end())
            continue;
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::printf("finished %d %s\n", code, runs[found->second].name.c_str());
        std::fflush(stdout);
        running.erase(found);
    }
    std::exit(running.empty() ? 0 : 2);
}

}   // namespace

FuzzEntryRegistration::FuzzEntryRegistration(const char* name, FuzzEntry entry)
{
    FuzzEntries().push_back({name, entry});
}

// The target is the name the executable was started under; RIDGE_FUZZ_TARGET names it when the driver
// is started directly. RIDGE_FUZZ_PLAN names a plan of several runs (ServeFuzzPlan), RIDGE_FUZZ_JOBS
// how many of them run at once.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    if (const char* plan = std::getenv("RIDGE_FUZZ_PLAN"); plan != nullptr && plan[0] != '\0') {
        const char* jobs = std::getenv("RIDGE_FUZZ_JOBS");
        ServeFuzzPlan(plan, jobs != nullptr && std::atoi(jobs) > 0 ? std::atoi(jobs) : 1, argc, argv);
        return 0;
    }
    const char* chosen = std::getenv("RIDGE_FUZZ_TARGET");
    std::string_view name = chosen != nullptr ? std::string_view(chosen) : std::string_view();
    if (name.empty() && *argc > 0)
        name = BaseName((*argv)[0]);
    gSelectedEntry = FindFuzzEntry(name);
    if (gSelectedEntry == nullptr) {
        std::fprintf(stderr, "ridge_fuzz_driver: no fuzz target named \"%.*s\"\n", static_cast<int>(name.size()),
                     name.data());
        ListFuzzEntries();
        std::exit(2);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return gSelectedEntry(data, size);
}
