#pragma once

#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

/// Runs a program to its end with a given environment, working folder and standard input, and
/// collects its exit code, standard output and standard error (through files, so no pipe can fill
/// up). For tests of the whole program.
struct ChildProcess {
    enum class Input { Text, Closed, File };

    std::string program;
    std::vector<std::string> arguments;     ///< after the program's name
    std::vector<std::string> environment;   ///< "NAME=value" entries; nothing else is inherited
    std::string folder;                     ///< working folder
    Input input = Input::Text;
    std::string inputText;                  ///< piped to standard input, which then ends
    /// With Input::File, standard input is opened on this path: a named pipe that the test holds open
    /// lets it type lines while the program runs.
    std::string inputFile;

    int exitCode = -1;                      ///< -1 when it did not end by exit()
    std::string out;
    std::string err;

    /// False when the program could not be started.
    bool Run()
    {
        std::FILE* outFile = std::tmpfile();
        std::FILE* errFile = std::tmpfile();
        int pipeEnds[2] = {-1, -1};
        if (!outFile || !errFile || pipe(pipeEnds) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (input == Input::Closed)
            posix_spawn_file_actions_addclose(&actions, 0);
        else if (input == Input::File)
            posix_spawn_file_actions_addopen(&actions, 0, inputFile.c_str(), O_RDONLY, 0);
        else
            posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], 0);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
        posix_spawn_file_actions_adddup2(&actions, fileno(outFile), 1);
        posix_spawn_file_actions_adddup2(&actions, fileno(errFile), 2);
        if (!folder.empty())
            posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

        std::vector<char*> argv{program.data()};
        for (std::string& a : arguments)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // The sanitizers' settings of the test run reach the program too.
        std::vector<std::string> passed = environment;
        for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"}) {
            if (const char* value = std::getenv(name))
                passed.push_back(std::string(name) + "=" + value);
        }
        std::vector<char*> envp;
        for (std::string& e : passed)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        pid_t child = 0;
        const bool started = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[0]);
        // A child that ends before reading must not take the test down with SIGPIPE.
        std::signal(SIGPIPE, SIG_IGN);
        if (started && !inputText.empty())
            WriteAll(pipeEnds[1], inputText);
        close(pipeEnds[1]);
        int status = 0;
        if (started && waitpid(child, &status, 0) == child && WIFEXITED(status))
            exitCode = WEXITSTATUS(status);
        out = ReadAll(outFile);
        err = ReadAll(errFile);
        std::fclose(outFile);
        std::fclose(errFile);
        return started;
    }

private:
    static void WriteAll(int descriptor, const std::string& text)
    {
        size_t done = 0;
        while (done < text.size()) {
            const ssize_t wrote = write(descriptor, text.data() + done, text.size() - done);
            if (wrote <= 0)
                return;
            done += static_cast<size_t>(wrote);
        }
    }

    static std::string ReadAll(std::FILE* file)
    {
        std::string text;
        std::rewind(file);
        char buffer[4096];
        size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            text.append(buffer, got);
        return text;
    }
};
