/*
 * Lays stored settings and one environment variable over the defaults of the score database's
 * connection.
 */
#include "platform/modules/ScoreDatabaseSettings.h"

#include "platform/os/Options.h"

#include <cstdlib>

namespace {

void ReadText(const Options& options, const char* name, std::string& value)
{
    // A missing or empty string leaves value untouched, so its default survives.
    char text[Options::kStringBytes];
    if (options.ReadRegistryString(name, text) && text[0] != '\0')
        value = text;
}

} // namespace

ScoreDatabaseSettings ScoreDatabaseSettings::Read(const Options& options, const std::string& dataFolder)
{
    ScoreDatabaseSettings settings;
    settings.connection.dataFolder = dataFolder;
    ReadText(options, "ScoreDatabaseDriver", settings.connection.driver);
    ReadText(options, "ScoreDatabaseName", settings.database);
    ReadText(options, "ScoreDatabaseServer", settings.server);
    ReadText(options, "ScoreDatabaseUser", settings.user);
    uint32_t port = 0;
    // Ports outside 1 to 65535 are ignored: 0 or 70000 keeps the default 3306.
    if (options.ReadRegistryDword("ScoreDatabasePort", port) && port > 0 && port <= 65535)
        settings.port = static_cast<int32_t>(port);
    if (const char* pwd = std::getenv(kPasswordVariable))
        settings.pwd = pwd;
    return settings;
}
