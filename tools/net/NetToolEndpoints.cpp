/*
 * Runs the server and client commands: each checks its words, starts an endpoint in a ToolHolder
 * over the UDP layer and steps it in real time through RunHolder. The step callback looks at the
 * running endpoint before each update and prints what changed since its last look. On the server
 * side ToolHolder makes a ToolServer, which supplies the world and the login managers and keeps
 * the uptime object fresh. SIGINT and SIGTERM set a flag that ends the loop; the endpoint is then
 * stopped, updated once more, and the net shut down last.
 */
#include "tools/net/NetToolEndpoints.h"

#include "net/ComClient_Z.h"
#include "net/ComMgrClt_Z.h"
#include "net/ComMgrSrv_Z.h"
#include "net/CompField_Z.h"
#include "net/ComObj_Z.h"
#include "net/ComServer_Z.h"
#include "net/ComWorldSrv_Z.h"
#include "net/NetWorkServerClient_Z.h"
#include "platform/modules/ComWinsockUDP_Z.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <thread>

namespace {

using EndpointClock = std::chrono::steady_clock;

constexpr const char* kEndpointUsage =
    "usage: nettool server PORT [--seconds S]\n"
    "       nettool client HOST PORT NAME PASSWORD [--seconds S]\n";

// Written by the signal handler and read by RunHolder before each step; atomic because a signal
// can arrive at any moment.
std::atomic<bool> stopAsked{false};

void AskStop(int)
{
    // Storing the flag is all that happens here, since printing or stopping the holder is not
    // allowed inside a signal handler; the loop sees it after its current pass.
    stopAsked = true;
}

// Flushes after each call so that events show at once even when stdout is a pipe or a file. The
// attribute lets the compiler check the arguments against the format.
[[gnu::format(printf, 1, 2)]] void Say(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::fflush(stdout);
}

// The whole word must be a decimal number from 1 to 65535: "27000" is taken, while "80x" stops at
// the x and is refused, as are "0" and "65536". port is written on success alone.
bool ReadPortWord(const std::string& word, uint16_t& port)
{
    char* end = nullptr;
    const long value = std::strtol(word.c_str(), &end, 10);
    if (word.empty() || *end != '\0' || value < 1 || value > 65535)
        return false;
    port = static_cast<uint16_t>(value);
    return true;
}

// "--seconds S" at words[at], or nothing there: false for anything else.
bool ReadSeconds(const std::vector<std::string>& words, size_t at, double& seconds)
{
    // seconds keeps the caller's value; both commands pass 0, which RunHolder takes as no time
    // limit.
    if (words.size() == at)
        return true;
    if (words.size() != at + 2 || words[at] != "--seconds")
        return false;
    char* end = nullptr;
    seconds = std::strtod(words[at + 1].c_str(), &end);
    // A typed 0 is refused, so "no limit" can be had only by leaving the option out.
    return *end == '\0' && seconds > 0.0;
}

// The server's one object: its uptime in milliseconds, sent at 0.1 s, so that every logged-in
// client receives something each update and the pings have packets to ride on.
class UptimeObject : public ComObj_Z {
public:
    UptimeObject() { AddField(&uptime, kCompU_32, 0.1f); }
    uint32_t uptime = 0;
};

class UptimeWorld : public ComWorldSrv_Z {
public:
    // Type 1 must yield an UptimeObject, because UpdateGame casts the result of CreateObject(1,
    // ...) to that class.
    std::unique_ptr<ComObj_Z> NewObject(uint8_t type) override
    {
        return type == 1 ? std::make_unique<UptimeObject>() : ComWorldSrv_Z::NewObject(type);
    }
};

class OpenDoorMgr : public ComMgrSrv_Z {
public:
    using ComMgrSrv_Z::ComMgrSrv_Z;
    // Moves straight to the logged-in state without looking at the name or password.
    bool AcceptLogin() override
    {
        SetState(kLoggedIn);
        return true;
    }
};

class ToolServer : public ComServer_Z {
public:
    std::unique_ptr<ComMgrSrv_Z> CreateMgr(ComPipe_Z* pipe) override
    {
        return std::make_unique<OpenDoorMgr>(pipe, GetWorld(), this);
    }
    std::unique_ptr<ComWorld_Z> CreateWorld() override { return std::make_unique<UptimeWorld>(); }
    void UpdateGame(float) override
    {
        ComWorld_Z& world = *GetWorld();
        // The object is made during an update because it needs the server's world. If creation
        // fails the pointer stays null and the next update tries again.
        if (uptime == nullptr) {
            uptime = static_cast<UptimeObject*>(world.CreateObject(1, world.NextObjectId(), ComObj_Z::kWrittenHere));
            if (uptime == nullptr)
                return;
            GetOwner()->AddObject(*uptime);
        }
        uptime->uptime = static_cast<uint32_t>(networkTime.Get());
        // The field is named by its address, the same one the constructor gave to AddField.
        uptime->MarkFieldChanged(&uptime->uptime);
    }
    UptimeObject* uptime = nullptr;
};

class ToolHolder : public NetWorkServerClient_Z {
public:
    using NetWorkServerClient_Z::NetWorkServerClient_Z;
    // Hands out a raw pointer that nothing in this class keeps or deletes.
    ComServer_Z* CreateServer() override { return new ToolServer(); }
};

// Runs the holder in real time, about a hundred updates a second, until stop() or the seconds.
template <class Step>
void RunHolder(ToolHolder& holder, double seconds, Step step)
{
    const EndpointClock::time_point start = EndpointClock::now();
    EndpointClock::time_point last = start;
    // The step runs before the first Tick, so a callback must cope with an endpoint that is not
    // running yet. A stop request or a false step ends the loop without a further update.
    while (!stopAsked && step()) {
        const EndpointClock::time_point now = EndpointClock::now();
        // The measured time is passed on, not the nominal 10 ms: if a sleep lasts 15 ms, the next
        // dt is about 0.015.
        const auto dt = static_cast<float>(std::chrono::duration<double>(now - last).count());
        last = now;
        holder.Tick(dt);
        holder.Update(dt);
        if (seconds > 0.0 && std::chrono::duration<double>(now - start).count() >= seconds)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace

int RunServer(const std::vector<std::string>& words, std::string& out, std::string& error)
{
    uint16_t port = 0;
    // words[0] is the command itself, so the port is words[1] and the option can start at 2. The
    // comma expression in the return sets error and gives exit code 2; failures to start give 1.
    double seconds = 0.0;
    if (words.size() < 2 || !ReadPortWord(words[1], port) || !ReadSeconds(words, 2, seconds))
        return error = kEndpointUsage, 2;
    ComWinsockUDP_Z net;
    ToolHolder holder(&net, nullptr);
    if (!net.Startup() || !holder.StartServer({0, port}))
        return error = "nettool: cannot listen on port " + words[1] + "\n", 1;
    std::signal(SIGINT, AskStop);
    std::signal(SIGTERM, AskStop);
    Say("server: listening on port %u\n", port);
    // The states printed so far, by login name, compared with the current ones on each step.
    std::map<std::string, int> shown;
    // No real count is -1, so the first look prints the count even when it is 0.
    int clients = -1;
    RunHolder(holder, seconds, [&] {
        ComServer_Z* server = holder.GetRunningServer();
        if (server == nullptr)
            return true;
        std::map<std::string, int> now;
        server->ForEachClient([&](ComMgrSrv_Z& client) {
            // Clients without a login name share the key "?".
            const std::string key = client.GetLoginName().empty() ? "?" : client.GetLoginName();
            now[key] = client.GetState();
            // Looking up a new name adds it with state 0, so a client is first printed when its
            // state differs from 0.
            if (shown[key] != client.GetState())
                Say("server: client %s state %d ping %.0f ms\n", key.c_str(), client.GetState(),
                    static_cast<double>(client.GetAveragePing()) * 1000.0);
        });
        // Replacing the whole map forgets clients that have gone; one that returns under the same
        // name is compared with 0 again.
        shown = now;
        if (server->GetClientCount() != clients) {
            clients = server->GetClientCount();
            Say("server: clients %d objects %d\n", clients, server->GetWorld()->ObjectCount());
        }
        return true;
    });
    holder.StopServer();
    // This last update follows the stop request while the net is still up, so it must come before
    // Shutdown.
    holder.Update(0.01f);
    net.Shutdown();
    Say("server: stopped\n");
    out += "server: done\n";
    return 0;
}

int RunClient(const std::vector<std::string>& words, std::string& out, std::string& error)
{
    uint16_t port = 0;
    double seconds = 0.0;
    if (words.size() < 5 || !ReadPortWord(words[2], port) || !ReadSeconds(words, 5, seconds))
        return error = kEndpointUsage, 2;
    ComWinsockUDP_Z net;
    ToolHolder holder(&net, nullptr);
    NetWorkServerClient_Z::ClientParams params;
    params.host = words[1];
    params.port = port;
    params.loginName = words[3].c_str();
    params.password = words[4].c_str();
    if (!net.Startup() || !holder.StartClient(params))
        return error = "nettool: cannot start a client for " + words[1] + " with that login (1 to 15 characters)\n", 1;
    std::signal(SIGINT, AskStop);
    std::signal(SIGTERM, AskStop);
    int shownState = -1;
    uint32_t shownStatus = 0;
    uint32_t status = 0;
    EndpointClock::time_point lastReport = EndpointClock::now();
    RunHolder(holder, seconds, [&] {
        ComClient_Z* client = holder.GetRunningClient();
        // No client yet or no longer: the loop goes on only while the holder still counts the
        // client as started.
        if (client == nullptr)
            return holder.IsClientStarted();
        uint32_t changes = 0;
        status = client->GetStatusWords(changes);
        if (client->GetConnectionState() != shownState) {
            shownState = client->GetConnectionState();
            Say("client: connection state %d\n", shownState);
        }
        if (status != shownStatus) {
            shownStatus = status;
            Say("client: status %u\n", status);
        }
        // lastReport moves only when a line is printed, so if the world is missing at 2 s the
        // report comes on the first step that finds one.
        if (std::chrono::duration<double>(EndpointClock::now() - lastReport).count() >= 2.0 && client->GetWorld() != nullptr) {
            lastReport = EndpointClock::now();
            Say("client: ping %.0f ms objects %d\n", static_cast<double>(client->GetPing()) * 1000.0,
                client->GetWorld()->ObjectCount());
        }
        return true;
    });
    holder.StopClient();
    holder.Update(0.01f);
    net.Shutdown();
    Say("client: ended with status %u\n", status);
    out += "client: done\n";
    // status keeps the last value read while the client existed, as the step returns early once it
    // is gone. Still being logged in when the time runs out therefore counts as success too.
    return status == ComClient_Z::kEndedByServer || status == ComClient_Z::kLoggedIn ? 0 : 1;
}
