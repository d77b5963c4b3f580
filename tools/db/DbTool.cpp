/*
 * Runs a list of steps against one SQLite file through two connections: the score client with its
 * worker threads, and a plain one of the tool's own. RunDbTool splits the words into steps before
 * connecting, then hands them in order to DbTool::Step. Statements on the tool's own connection
 * finish within their step; requests go through Submit, which keeps the id the client gave, and
 * WaitAll later polls those ids and reports them. Debug lines from the client are held under a
 * lock until WaitAll moves them to the error text.
 */
#include "tools/db/DbTool.h"

#include "platform/host/odbc/OdbcConnection.h"
#include "platform/host/odbc/OdbcStatement.h"
#include "platform/modules/ComDBodbc_Z.h"
#include "platform/modules/ComDBSetServerStatus_Z.h"

#include <charconv>
#include <mutex>
#include <thread>

namespace {

constexpr const char* kUsage =
    "usage: dbtool FILE [--workers N] STEP [, STEP]...\n"
    "  connects the score database client to the SQLite file FILE with N workers (10) and runs the steps:\n"
    "  sql TEXT | read TABLE KEYCOL KEY COLUMN | score TABLE KEYCOL KEY COL SCORE COL2 VALUE2 |\n"
    "  rate TABLE KEYCOL KEY COUNTCOL RATECOL RATING [PREVIOUS] | entry TABLE COLUMN=VALUE... |\n"
    "  status TABLE KEYCOL KEY COLUMN=VALUE x10 | wait | release ID | hold | free | running ID | close\n";

using Words = std::vector<std::string>;

// Takes decimal digits only, and the whole word must be used up: "12" is read, while "", "+5",
// "0x10" and "12x" are refused, as is a number past 32 bits.
bool ReadNumber(const std::string& word, uint32_t& value)
{
    const auto [end, result] = std::from_chars(word.data(), word.data() + word.size(), value);
    return result == std::errc() && end == word.data() + word.size();
}

// Splits "COLUMN=VALUE" words into names and values; false for a word without "=".
bool SplitPairs(const Words& step, size_t first, std::vector<std::string>& names, std::vector<std::string>& values)
{
    for (size_t i = first; i < step.size(); ++i) {
        // The first "=" splits, so "A=b=c" gives the name A and the value "b=c"; "A=" gives an
        // empty value.
        const size_t equals = step[i].find('=');
        if (equals == std::string::npos)
            return false;
        names.push_back(step[i].substr(0, equals));
        values.push_back(step[i].substr(equals + 1));
    }
    return true;
}

// The pointers borrow from texts, which must stay alive and unchanged while they are in use;
// Submit therefore keeps its lists in named locals through the client call.
std::vector<const char*> Pointers(const std::vector<std::string>& texts)
{
    std::vector<const char*> pointers;
    for (const std::string& text : texts)
        pointers.push_back(text.c_str());
    return pointers;
}

class DbTool {
public:
    DbTool(const std::string& file, uint32_t workers, std::string& out, std::string& error)
        : file(file), client(DBConnectionSettings{}, workers), out(out), error(error)
    {
        // The callback may run on a worker thread, so it stores the line under the lock and leaves
        // error alone, which the main thread writes without one.
        client.SetDebugOutput([this](const std::string& line) {
            const std::lock_guard<std::mutex> guard(debugLock);
            debugLines.push_back(line);
        });
    }

    bool Connect()
    {
        if (client.Connect("", 0, file.c_str(), "", "") && own.Open(ConnectionString(), client.Settings().timeoutSeconds))
            return true;
        error += "dbtool: cannot open the database " + file + "\n";
        return false;
    }

    // 0 done, 1 failed, 2 wrong words.
    int Step(const Words& step)
    {
        const std::string& kind = step[0];
        if (kind == "sql" && step.size() == 2)
            return Own(step[1]) ? 0 : 1;
        // The lock belongs to the connection that began the transaction, so hold and free must
        // both go through own: a COMMIT on another connection would not release it.
        if (kind == "hold" && step.size() == 1)
            return Own("BEGIN EXCLUSIVE") ? 0 : 1;
        if (kind == "free" && step.size() == 1)
            return Own("COMMIT") ? 0 : 1;
        if (kind == "wait" && step.size() == 1)
            return WaitAll();
        if (kind == "close" && step.size() == 1) {
            client.Close();
            out += "closed\n";
            return 0;
        }
        uint32_t id = 0;
        // The range is checked before the cast to 16 bits; without that, 65537 would be taken for
        // request 1. A bad id falls through to Submit, which reports a wrong step.
        if ((kind == "release" || kind == "running") && step.size() == 2 && ReadNumber(step[1], id) && id <= 0xFFFF) {
            if (kind == "running")
                return WaitState(static_cast<uint16_t>(id), ComDB_Z::kRunning) >= ComDB_Z::kRunning ? 0 : 1;
            out += "release " + step[1] + (client.ReleaseRequest(static_cast<uint16_t>(id)) ? " true\n" : " false\n");
            return 0;
        }
        return Submit(step);
    }

    int WaitAll()
    {
        int failed = 0;
        // Waits in submission order, so the order of the report does not depend on which worker
        // finishes first.
        for (const uint16_t id : submitted) {
            const int32_t state = WaitState(id, ComDB_Z::kDone);
            char result[ComDBodbc_Z::kResultBytes] = {};
            const bool hasResult = client.GetResult(id, result);
            out += "id " + std::to_string(id) + " state " + std::to_string(state) + " result " +
                   (hasResult && result[0] != '\0' ? result : "-") + "\n";
            failed |= state == ComDB_Z::kError;
        }
        // Forgetting the ids keeps a later wait, such as the closing one in RunDbTool, from
        // reporting them twice.
        submitted.clear();
        const std::lock_guard<std::mutex> guard(debugLock);
        for (const std::string& line : debugLines)
            error += line + "\n";
        debugLines.clear();
        return failed;
    }

private:
    std::string ConnectionString() const
    {
        return BuildConnectionString(client.Settings(), "", 0, file, "", "");
    }

    bool Own(const std::string& text)
    {
        host::OdbcStatement statement(own);
        if (statement.Prepare(text) && statement.Execute())
            return true;
        error += "dbtool: " + own.LastError().message + "\n";
        return false;
    }

    // Polls until the request reaches the wanted state; states are compared by order, so one
    // already past it ends the wait as well. State 0 or a closed client also ends it, so a caller
    // must look at the returned state to know which case it has.
    int32_t WaitState(uint16_t id, int32_t state)
    {
        // The workers' own time-outs bound every request, so the wait ends; a closed client runs
        // nothing more.
        for (;;) {
            const int32_t now = client.GetRequestState(id);
            if (now >= state || now == 0 || !client.IsConnected())
                return now;
            std::this_thread::yield();
        }
    }

    int Submit(const Words& step)
    {
        const std::string& kind = step[0];
        uint16_t id = 0;
        bool accepted = false;
        std::vector<std::string> names;
        std::vector<std::string> values;
        if (kind == "read" && step.size() == 5) {
            accepted = client.ReadValue(id, step[1].c_str(), step[2].c_str(), step[3].c_str(), step[4].c_str());
        } else if (kind == "score" && step.size() == 8) {
            accepted = client.SetScoreIfGreater(id, step[1].c_str(), step[2].c_str(), step[3].c_str(), step[4].c_str(),
                                                step[5].c_str(), step[6].c_str(), step[7].c_str());
        } else if (kind == "rate" && (step.size() == 7 || step.size() == 8)) {
            accepted = client.SetRate(id, step[1].c_str(), step[2].c_str(), step[3].c_str(), step[4].c_str(),
                                      step[5].c_str(), step[6].c_str(), step.size() == 8 ? step[7].c_str() : nullptr);
        } else if (kind == "entry" && step.size() >= 3 && SplitPairs(step, 2, names, values)) {
            const auto columns = Pointers(names);
            const auto texts = Pointers(values);
            accepted = client.RecordNewEntry(id, step[1].c_str(), static_cast<int32_t>(names.size()), columns.data(),
                                             texts.data());
        } else if (kind == "status" && step.size() == 4 + ComDBSetServerStatus_Z::kPairs &&
                   SplitPairs(step, 4, names, values)) {
            // SetServerStatus takes one flat list with name and value in turn: A=1 B=2 becomes A,
            // 1, B, 2.
            std::vector<std::string> pairs;
            for (size_t i = 0; i < names.size(); ++i) {
                pairs.push_back(names[i]);
                pairs.push_back(values[i]);
            }
            const auto texts = Pointers(pairs);
            accepted = client.SetServerStatus(id, step[1].c_str(), step[2].c_str(), step[3].c_str(), texts.data());
        } else {
            error += std::string("dbtool: a wrong step: ") + kind + "\n" + kUsage;
            return 2;
        }
        out += kind + (accepted ? ": id " + std::to_string(id) + "\n" : std::string(": refused, no id\n"));
        if (accepted)
            submitted.push_back(id);
        // A refused request is printed but does not count as a failed step, so the exit code stays
        // as it was.
        return 0;
    }

    std::string file;
    ComDBodbc_Z client;
    host::OdbcConnection own;
    std::string& out;
    std::string& error;
    std::vector<uint16_t> submitted;
    std::mutex debugLock;                  ///< the workers and the main thread: debugLines
    std::vector<std::string> debugLines;
};

} // namespace

int RunDbTool(const std::vector<std::string>& words, std::string& out, std::string& error)
{
    if (!words.empty() && (words[0] == "--help" || words[0] == "-h"))
        return out = kUsage, 0;
    size_t first = 1;
    uint32_t workers = ComDBodbc_Z::kWorkerCount;
    if (words.size() > 2 && words[1] == "--workers") {
        if (!ReadNumber(words[2], workers) || workers < 1 || workers > 64)
            return error = kUsage, 2;
        first = 3;
    }
    std::vector<Words> steps;
    for (size_t i = first; i < words.size(); ++i) {
        if (words[i] == ",") {
            steps.emplace_back();
            continue;
        }
        // The first step has no comma before it, so its first word creates it. The words "wait ,
        // close" give two steps, while a comma at the end leaves an empty step, which is refused
        // below.
        if (steps.empty())
            steps.emplace_back();
        steps.back().push_back(words[i]);
    }
    if (words.empty() || steps.empty())
        return error = kUsage, 2;
    for (const Words& step : steps)
        if (step.empty())
            return error = kUsage, 2;
    DbTool tool(words[0], workers, out, error);
    if (!tool.Connect())
        return 1;
    int code = 0;
    for (const Words& step : steps) {
        const int result = tool.Step(step);
        // A wrong step ends the run here, before the later steps and the closing wait; a failed
        // one only marks the code and the run goes on.
        if (result == 2)
            return 2;
        code |= result;
    }
    return code | tool.WaitAll();
}
