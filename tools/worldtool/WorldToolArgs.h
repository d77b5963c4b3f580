#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The words of one world tool command: "--name=value" options apart from the positional words.
struct WorldToolArgs {
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> options;

    /// Splits args from index first on.
    static WorldToolArgs Split(const std::vector<std::string>& args, size_t first);

    /// A finite number in the "C" form; false leaves out unchanged.
    static bool ReadFloat(const std::string& word, float& out);
    static bool ReadInt(const std::string& word, int32_t& out);

    /// The value of option name, or null when absent.
    const std::string* Option(const std::string& name) const;
    /// Names of options other than those allowed, joined by spaces (empty when none).
    std::string UnknownOptions(const std::vector<std::string>& allowed) const;
};
