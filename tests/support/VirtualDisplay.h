#pragma once

#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

/// A private virtual X display (Xvfb) for a whole-program test that talks to the game's window: it
/// takes the first free display number, and it ends with the object. Name() is empty when the
/// server could not be started (Xvfb missing, or no answer within ten seconds).
class VirtualDisplay {
public:
    VirtualDisplay()
    {
        int ends[2] = {-1, -1};
        if (pipe(ends) != 0)
            return;
        // The server writes its display number to the descriptor it is given, once it accepts clients.
        std::string descriptor = std::to_string(ends[1]);
        std::string program = "Xvfb";
        std::string displayFd = "-displayfd";
        std::string screen = "-screen";
        std::string zero = "0";
        std::string size = "1024x768x24";
        std::string noTcp = "-nolisten";
        std::string tcp = "tcp";
        char* argv[] = {program.data(), displayFd.data(), descriptor.data(), screen.data(), zero.data(),
                        size.data(), noTcp.data(), tcp.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, ends[0]);
        // Its messages would only clutter the test's output.
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const bool started = posix_spawnp(&server, program.c_str(), &actions, nullptr, argv, environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(ends[1]);
        if (!started) {
            server = 0;
            close(ends[0]);
            return;
        }
        std::string number;
        pollfd wait{ends[0], POLLIN, 0};
        char c = 0;
        while (poll(&wait, 1, 10000) == 1 && read(ends[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(ends[0]);
        if (!number.empty() && c == '\n')
            name = ":" + number;
    }
    ~VirtualDisplay() { Stop(); }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    /// The display's name for DISPLAY (":99"); empty when there is none.
    const std::string& Name() const { return name; }

    /// Ends the server; the programs on it lose their display (X clients then end).
    void Stop()
    {
        if (server <= 0)
            return;
        kill(server, SIGTERM);
        int status = 0;
        waitpid(server, &status, 0);
        server = 0;
    }

private:
    pid_t server = 0;
    std::string name;
};
