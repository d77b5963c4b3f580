/*
 * Opens and closes the script manager's link to a development console on the local machine.
 * Connecting takes the login from the settings, hands it to a new client, attaches that client to
 * the shared transport and lends it to the network manager for updates. The client is stored only
 * after all of this succeeds, so a failed attempt leaves devConsoleClient empty and can be
 * repeated.
 */
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/kernel/NetManager_Z.h"
#include "engine/main/EngineHooks.h"
#include "game/level/ScriptManager_G.h"
#include "net/ComClient_Z.h"
#include "net/ComNet_Z.h"

#include <string>

namespace {

constexpr const char* kDevConsoleHost = "127.0.0.1";
constexpr uint16_t kDevConsolePort = 4100;

// The login comes from the settings only: the program carries no access code of its own.
bool ReadDevConsoleLogin(std::string& user, std::string& code)
{
    const auto read = GetEngineHooks().readSettingText;
    return read != nullptr && read("DevConsoleUser", user) && read("DevConsoleCode", code) && !user.empty() &&
           !code.empty();
}

} // namespace

void ScriptManager_G::ConnectDevConsole()
{
    auto* transport = dynamic_cast<ComNet_Z*>(gData.netTransport);
    // A second call while a client exists changes nothing. The cast gives null both for no
    // transport and for one that is not a ComNet_Z, and either case ends here without a log line.
    if (devConsoleClient != nullptr || transport == nullptr)
        return;
    std::string user;
    std::string code;
    if (!ReadDevConsoleLogin(user, code)) {
        LogF(0, 0, ">! Development console: no login in the settings, not connecting");
        return;
    }
    auto client = std::make_unique<ComClient_Z>();
    client->SetServer(kDevConsoleHost, kDevConsolePort);
    if (!client->SetLogin(user.c_str(), code.c_str())) {
        LogF(0, 0, ">? Development console: the login of the settings is not 1 to %zu characters",
             ComClient_Z::kMaxLoginChars);
        return;
    }
    if (!client->AttachTransport(*transport)) {
        LogF(0, 0, ">? Development console: no connection to %s:%u", kDevConsoleHost, kDevConsolePort);
        return;
    }
    // The module keeps the client; the network manager only updates it, which logs it in.
    if (gData.netManager != nullptr)
        gData.netManager->AddBorrowedObject(*client);
    // Moving the pointer leaves the client at the same address, so the reference lent to the
    // network manager stays valid.
    devConsoleClient = std::move(client);
}

void ScriptManager_G::DropDevConsoleClient()
{
    // The manager does not own the client, so it has to let go before the reset destroys it;
    // otherwise it would keep a reference to a dead object.
    if (devConsoleClient != nullptr && gData.netManager != nullptr)
        gData.netManager->RemoveObject(*devConsoleClient);
    devConsoleClient.reset();
}
