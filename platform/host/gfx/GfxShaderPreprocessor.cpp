/*
 * Expands a program source and its includes, depth first, into one text headed by the flag
 * defines. Run writes the defines and starts an Expander, whose Expand loads a file and whose
 * ExpandLines copies its lines, calling Expand again for the names on an include line. The whole
 * recursion appends to one shared Output, while a stack of open file names catches cycles. The
 * first failure ends all levels of the recursion, and Run then empties the text but leaves the
 * error and file list.
 */
#include "platform/host/gfx/GfxShaderPreprocessor.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace host {

namespace {

// Tests plain ASCII ranges, so the locale has no say: "2SIDED" and "" fail, "_2SIDED" passes.
bool IsIdentifier(const std::string& word)
{
    if (word.empty() || (word[0] >= '0' && word[0] <= '9'))
        return false;
    return std::all_of(word.begin(), word.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

enum class IncludeLine { No, Yes, Malformed };

// Folds ASCII letters only; other characters, negative char values included, come back unchanged.
char FoldLetter(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

/// A directive line (first non-blank "#") that the dependency walk reads as an include gives its
/// names; one without a name, or "#" and "include" apart, is malformed.
IncludeLine ParseInclude(std::string_view line, std::vector<std::string>& names)
{
    // Lines are split at '\n' alone, so a CRLF source leaves a '\r' that an unclosed name would
    // otherwise swallow.
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    size_t i = line.find_first_not_of(" \t");
    // IncludeNames takes the first "#" anywhere in a line; this test keeps a "#include" behind
    // other text, as in a trailing comment, from being expanded.
    if (i == std::string_view::npos || line[i] != '#')
        return IncludeLine::No;
    names.clear();
    if (GfxShaderPreprocessor::IncludeNames(line, names))
        return names.empty() ? IncludeLine::Malformed : IncludeLine::Yes;
    // Reached when "include" does not directly follow the "#", so finding it after blanks means
    // the two are apart.
    i = line.find_first_not_of(" \t", i + 1);
    if (i != std::string_view::npos && line.compare(i, 7, "include") == 0)
        return IncludeLine::Malformed;
    return IncludeLine::No;
}

} // namespace

// Appends to names without clearing it; the caller empties it first.
bool GfxShaderPreprocessor::IncludeNames(std::string_view line, std::vector<std::string>& names)
{
    constexpr std::string_view kInclude = "include";
    const size_t hash = line.find('#');
    // Guarantees the seven characters indexed below exist: "#inc" has three after the "#" and
    // stops here.
    if (hash == std::string_view::npos || line.size() - hash - 1 < kInclude.size())
        return false;
    for (size_t k = 0; k < kInclude.size(); ++k)
        if (FoldLetter(line[hash + 1 + k]) != kInclude[k])
            return false;
    size_t i = hash + 1 + kInclude.size();
    while (i < line.size()) {
        const char open = line[i];
        if (open != '"' && open != '<') {
            ++i;
            continue;
        }
        const char close = open == '"' ? '"' : '>';
        const size_t start = i + 1;
        size_t end = line.find(close, start);
        if (end == std::string_view::npos)
            end = line.size();
        if (end > start)
            names.emplace_back(line.substr(start, end - start));
        // Resumes past the closing mark, so a closing quote is not taken for the next opening one.
        // An unclosed name puts i beyond the line and ends the loop.
        i = end + 1;
    }
    return true;
}

namespace {

class Expander {
public:
    Expander(const GfxShaderPreprocessor::Loader& loader, GfxShaderPreprocessor::Output& out) : loader(loader), out(out)
    {
    }

    GfxResult Expand(const std::string& name)
    {
        // Only files still open are on the stack, so including a file twice in succession expands
        // it twice. If a includes b and b includes a, the message ends "a -> b -> a".
        if (std::find(stack.begin(), stack.end(), name) != stack.end()) {
            out.error = "include cycle: ";
            for (const std::string& s : stack)
                out.error += s + " -> ";
            out.error += name;
            return GfxResult::CompileError;
        }
        // The outermost source counts too: 32 files may be open at once, and the 33rd is refused.
        if (stack.size() >= GfxShaderPreprocessor::kMaxDepth) {
            out.error = "includes nested too deep at " + name;
            return GfxResult::CompileError;
        }
        std::string source;
        if (!loader(name, source)) {
            out.error = "cannot read " + name;
            return GfxResult::NotAvailable;
        }
        // Done after loading, so an unreadable file never enters the list.
        const size_t index = FileIndex(name);
        stack.push_back(name);
        out.text += "#line 1 " + std::to_string(index) + "\n";
        const GfxResult r = ExpandLines(source, name, index);
        stack.pop_back();
        return r;
    }

private:
    GfxResult ExpandLines(const std::string& source, const std::string& name, size_t index)
    {
        size_t lineNumber = 0;
        // A final newline starts no extra line: "x\n" is one line, and an empty source has none.
        for (size_t start = 0; start < source.size();) {
            size_t end = source.find('\n', start);
            if (end == std::string::npos)
                end = source.size();
            const std::string line = source.substr(start, end - start);
            start = end + 1;
            ++lineNumber;
            std::vector<std::string> included;
            const IncludeLine kind = ParseInclude(line, included);
            if (kind == IncludeLine::Malformed) {
                out.error = name + ":" + std::to_string(lineNumber) + ": malformed #include";
                return GfxResult::CompileError;
            }
            if (kind == IncludeLine::No) {
                out.text += line;
                // Also ends a last line that had no newline, so a following #line directive starts
                // on its own line.
                out.text += '\n';
                continue;
            }
            for (const std::string& file : included) {
                const GfxResult r = Expand(file);
                if (r != GfxResult::Ok)
                    return r;
            }
            out.text += "#line " + std::to_string(lineNumber + 1) + " " + std::to_string(index) + "\n";
        }
        return GfxResult::Ok;
    }

    // Entries are never removed or reordered during a run, so a number already written to the text
    // stays valid.
    size_t FileIndex(const std::string& name)
    {
        auto it = std::find(out.files.begin(), out.files.end(), name);
        if (it != out.files.end())
            return static_cast<size_t>(it - out.files.begin());
        out.files.push_back(name);
        return out.files.size() - 1;
    }

    const GfxShaderPreprocessor::Loader& loader;
    GfxShaderPreprocessor::Output& out;
    std::vector<std::string> stack;
};

} // namespace

GfxResult GfxShaderPreprocessor::Run(const std::string& sourceName, std::span<const std::string> flags,
                                     const Loader& loader, Output& out)
{
    out = Output{};
    for (const std::string& flag : flags) {
        if (!IsIdentifier(flag)) {
            out.error = "flag is not an identifier: " + flag;
            return GfxResult::InvalidCall;
        }
        out.text += "#define " + flag + " true\n";
    }
    Expander expander(loader, out);
    const GfxResult r = expander.Expand(sourceName);
    if (r != GfxResult::Ok)
        out.text.clear();
    return r;
}

} // namespace host
