/*
 * Queues database requests from the main thread and runs them on worker threads. A submission
 * checks its arguments, builds a command and puts it in the request pool; a worker takes it,
 * executes it on its own connection and stores state and result through FinishRequest, where the
 * main thread polls for them. One mutex guards both pools and pairs with the wake event; a second
 * guards the output. Connect must succeed before submissions are accepted, and Close joins the
 * workers before it drops what they use.
 */
#include "platform/modules/ComDBodbc_Z.h"

#include "platform/host/odbc/OdbcConnection.h"
#include "platform/modules/ComDBReadValue_Z.h"
#include "platform/modules/ComDBRecordNewEntry_Z.h"
#include "platform/modules/ComDBSetRate_Z.h"
#include "platform/modules/ComDBSetScoreIfGreater_Z.h"
#include "platform/modules/ComDBSetServerStatus_Z.h"
#include "platform/modules/DBIdentifier.h"
#include "platform/os/PosixThread.h"

#include <cstdio>
#include <cstring>
#include <utility>

// Nothing connects here. Inside the initialiser list, settings and workerCount name the
// parameters.
ComDBodbc_Z::ComDBodbc_Z(DBConnectionSettings settings, uint32_t workerCount)
    : settings(std::move(settings)), workerCount(workerCount),
      output([](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); })
{
}

ComDBodbc_Z::~ComDBodbc_Z()
{
    // Workers use this object through its pointer, so they must be joined before its members go.
    Close();
}

void ComDBodbc_Z::SetDebugOutput(Output newOutput)
{
    const std::lock_guard<std::mutex> guard(outputLock);
    output = std::move(newOutput);
}

void ComDBodbc_Z::DebugOutput(const std::string& line)
{
    const std::lock_guard<std::mutex> guard(outputLock);
    // Runs with outputLock held, so the output function must not call DebugOutput or
    // SetDebugOutput itself.
    output(line);
}

bool ComDBodbc_Z::Init()
{
    return true;
}

bool ComDBodbc_Z::Connect(const char* server, int32_t port, const char* database, const char* user, const char* pwd)
{
    if (connected)
        return true;
    // Workers read this string without the lock. That holds because it changes only while no
    // worker runs: before the threads start here, and after the joins in Close.
    connectionString = BuildConnectionString(settings, server ? server : "", port, database ? database : "",
                                             user ? user : "", pwd ? pwd : "");
    {
        host::OdbcConnection test;
        // Trying the settings on the calling thread first lets a wrong server or password be
        // reported to the caller, before any worker exists.
        if (!test.Open(connectionString, settings.timeoutSeconds)) {
            Output sink = [this](const std::string& line) { DebugOutput(line); };
            DBStatements(test, sink).ReportError();
            Close();
            return false;
        }
    }
    {
        const std::lock_guard<std::mutex> guard(lock);
        starts.clear();
        // The list is filled completely before the first thread starts: each thread gets a pointer
        // to its element, which a later push_back could move.
        for (uint32_t i = 0; i < workerCount; ++i) {
            const uint16_t worker = workers.Take();
            workers[worker].owner = this;
            starts.push_back({this, worker});
        }
    }
    for (WorkerStart& start : starts) {
        auto thread = PosixThread::Start("ComDB", kWorkerStackBytes, &WorkerMain, &start);
        if (!thread) {
            DebugOutput(">? ComDBodbc_Z: a worker thread could not start");
            // Also stops and joins the workers that did start. Close takes the lock, so it must
            // not be called with the lock held.
            Close();
            return false;
        }
        threads.push_back(std::move(thread));
    }
    connected = true;
    return true;
}

void ComDBodbc_Z::Close()
{
    {
        const std::lock_guard<std::mutex> guard(lock);
        // Set under the lock, so a worker between testing its condition and going to sleep cannot
        // miss the wake-up.
        for (uint16_t w = workers.Head(); w != 0; w = workers.Older(w))
            workers[w].stop = true;
    }
    wakeEvent.notify_all();
    // Each worker ends its request first: a call to a dead server returns within the time-out.
    for (auto& thread : threads)
        thread->Join();
    threads.clear();
    {
        const std::lock_guard<std::mutex> guard(lock);
        // Only after the joins, since a running worker still reads its record. The request pool is
        // left alone, so finished results can still be fetched and released after closing.
        workers.Clear(true);
    }
    starts.clear();
    connectionString.clear();
    connected = false;
}

void ComDBodbc_Z::WorkerMain(void* argument)
{
    const auto* start = static_cast<const WorkerStart*>(argument);
    start->owner->RunWorker(start->worker);
}

uint16_t ComDBodbc_Z::NewestQueued() const
{
    // Walks from the newest entry to older ones, passing over those running or finished. With 1, 2
    // and 3 submitted in that order and 3 already running, it picks 2. Finished requests that were
    // not released lengthen the walk.
    for (uint16_t id = requests.Head(); id != 0; id = requests.Older(id))
        if (requests[id].state == kQueued)
            return id;
    return 0;
}

void ComDBodbc_Z::RunWorker(uint16_t worker)
{
    host::OdbcConnection connection;
    // A failed connection is not examined here: the requests it then runs end in state 5, and the
    // worker connects again after each of them.
    connection.Open(connectionString, settings.timeoutSeconds);
    const Output sink = [this](const std::string& line) { DebugOutput(line); };
    DBStatements statements(connection, sink);
    for (;;) {
        uint16_t id = 0;
        ComDBCommand_Z* command = nullptr;
        {
            std::unique_lock<std::mutex> guard(lock);
            // The condition is tested before sleeping, so a request queued while this worker was
            // busy is found without a new notification. Stop is tested first and wins over waiting
            // requests.
            wakeEvent.wait(guard, [&] { return workers[worker].stop || (id = NewestQueued()) != 0; });
            if (workers[worker].stop)
                break;
            // Marking it under the same lock as the search keeps two workers from taking one
            // request. ReleaseRequest refuses this state, so the command pointer stays valid while
            // Execute runs without the lock.
            requests[id].state = kRunning;
            command = requests[id].command.get();
        }
        // Execute must run unlocked: it calls FinishRequest, which takes the same lock, and a slow
        // query would otherwise hold up the main thread and the other workers.
        if (command->Execute(*this, id, statements) == ComDBCommand_Z::kConnectionFailed && !StopAsked(worker))
            connection.Open(connectionString, settings.timeoutSeconds);
    }
    {
        const std::lock_guard<std::mutex> guard(lock);
        workers[worker].finished = true;
    }
    connection.Close();
}

bool ComDBodbc_Z::StopAsked(uint16_t worker)
{
    // Closing does not wait for a new connection to a server that may have stopped answering.
    const std::lock_guard<std::mutex> guard(lock);
    return workers[worker].stop;
}

void ComDBodbc_Z::FinishRequest(uint16_t id, int32_t state, const std::string& result)
{
    const std::lock_guard<std::mutex> guard(lock);
    DBRequestEntry& entry = requests[id];
    entry.state = state;
    // Longer text is cut: of 300 bytes the first 255 are kept and the terminator goes into the
    // last place.
    const size_t length = result.size() < kMaxText ? result.size() : kMaxText;
    std::memcpy(entry.result, result.data(), length);
    entry.result[length] = '\0';
}

bool ComDBodbc_Z::Queue(uint16_t& id, std::unique_ptr<ComDBCommand_Z> command)
{
    {
        const std::lock_guard<std::mutex> guard(lock);
        const uint16_t taken = requests.Take();
        // Id 0 means that the pool gave no entry, and the command is dropped with its pointer.
        if (taken == 0) {
            id = 0;
            return false;
        }
        // Command and state change under one lock, so no worker sees a queued request without its
        // command.
        requests[taken].command = std::move(command);
        requests[taken].state = kQueued;
        id = taken;
    }
    // One request needs one worker. If none is waiting, a busy one finds the request when it next
    // tests its condition.
    wakeEvent.notify_one();
    return true;
}

bool ComDBodbc_Z::CheckName(const char* what, const char* name)
{
    if (name != nullptr && IsDBIdentifier(name))
        return true;
    DebugOutput(std::string(">? ComDBodbc_Z: refused: the ") + what + " is not a name of [A-Za-z_][A-Za-z0-9_]{0,63}");
    return false;
}

bool ComDBodbc_Z::CheckText(const char* what, const char* text, size_t limit)
{
    // The limit itself is allowed: with 255, a text of 255 bytes passes and 256 is refused. An
    // empty text passes too.
    if (text != nullptr && std::strlen(text) <= limit)
        return true;
    DebugOutput(std::string(">? ComDBodbc_Z: refused: the ") + what + (text ? " is longer than " + std::to_string(limit) +
                                                                             " bytes" : " is missing"));
    return false;
}

bool ComDBodbc_Z::CheckTarget(const char* table, const char* keyColumn, const char* keyValue)
{
    // Stops at the first failure, so one refusal writes one line.
    return CheckName("table", table) && CheckName("key column", keyColumn) && CheckText("key value", keyValue, kMaxText);
}

namespace {

// A command of the given kind for the key's row of the table.
template <class Command>
std::unique_ptr<Command> MakeCommand(const char* table, const char* keyColumn, const char* keyValue)
{
    // The arguments must have passed CheckTarget: a std::string cannot be made from a null
    // pointer.
    auto command = std::make_unique<Command>();
    command->table = table;
    command->keyColumn = keyColumn;
    command->keyValue = keyValue;
    return command;
}

} // namespace

bool ComDBodbc_Z::ReadValue(uint16_t& id, const char* table, const char* keyColumn, const char* keyValue,
                            const char* column)
{
    // Cleared first, so that a refused submission leaves 0, which names no request.
    id = 0;
    if (!connected || !CheckTarget(table, keyColumn, keyValue) || !CheckName("column", column))
        return false;
    auto command = MakeCommand<ComDBReadValue_Z>(table, keyColumn, keyValue);
    command->column = column;
    return Queue(id, std::move(command));
}

bool ComDBodbc_Z::SetScoreIfGreater(uint16_t& id, const char* table, const char* keyColumn, const char* keyValue,
                                    const char* scoreColumn, const char* score, const char* secondColumn,
                                    const char* secondValue)
{
    id = 0;
    if (!connected || !CheckTarget(table, keyColumn, keyValue) || !CheckName("score column", scoreColumn) ||
        !CheckText("score", score, kMaxText) || !CheckName("second column", secondColumn) ||
        !CheckText("second value", secondValue, kMaxText))
        return false;
    auto command = MakeCommand<ComDBSetScoreIfGreater_Z>(table, keyColumn, keyValue);
    command->scoreColumn = scoreColumn;
    command->score = score;
    command->secondColumn = secondColumn;
    command->secondValue = secondValue;
    return Queue(id, std::move(command));
}

bool ComDBodbc_Z::RecordNewEntry(uint16_t& id, const char* table, int32_t columnCount, const char* const* columns,
                                 const char* const* values)
{
    id = 0;
    if (!connected || !CheckName("table", table))
        return false;
    if (columnCount < 1 || columnCount > ComDBRecordNewEntry_Z::kMaxColumns || !columns || !values) {
        DebugOutput(">? ComDBodbc_Z: refused: a new entry has 1 to 32 columns");
        return false;
    }
    // MakeCommand is not used because this request has no separate key.
    auto command = std::make_unique<ComDBRecordNewEntry_Z>();
    command->table = table;
    for (int32_t i = 0; i < columnCount; ++i) {
        // Both checks apply to a column: the first catches null and a wrong form, the second
        // lowers the length limit to 15. A refusal at a later pair discards the command built so
        // far, and nothing is queued.
        if (!CheckName("column", columns[i]) || !CheckText("column", columns[i], ComDBRecordNewEntry_Z::kMaxText) ||
            !CheckText("value", values[i], ComDBRecordNewEntry_Z::kMaxText))
            return false;
        command->columns.emplace_back(columns[i]);
        command->values.emplace_back(values[i]);
    }
    return Queue(id, std::move(command));
}

bool ComDBodbc_Z::SetRate(uint16_t& id, const char* table, const char* keyColumn, const char* keyValue,
                          const char* countColumn, const char* rateColumn, const char* newRate,
                          const char* previousRate)
{
    id = 0;
    if (!connected || !CheckTarget(table, keyColumn, keyValue) || !CheckName("count column", countColumn) ||
        !CheckName("rating column", rateColumn) || !CheckText("new rating", newRate, kMaxText) ||
        (previousRate != nullptr && !CheckText("previous rating", previousRate, kMaxText)))
        return false;
    auto command = MakeCommand<ComDBSetRate_Z>(table, keyColumn, keyValue);
    command->countColumn = countColumn;
    command->rateColumn = rateColumn;
    command->newRate = newRate;
    // Null and an empty text both mean a first vote; Execute tests only for empty.
    command->previousRate = previousRate ? previousRate : "";
    return Queue(id, std::move(command));
}

bool ComDBodbc_Z::SetServerStatus(uint16_t& id, const char* table, const char* keyColumn, const char* keyValue,
                                  const char* const* columnsAndValues)
{
    id = 0;
    if (!connected || !CheckTarget(table, keyColumn, keyValue) || !columnsAndValues)
        return false;
    auto command = MakeCommand<ComDBSetServerStatus_Z>(table, keyColumn, keyValue);
    for (int i = 0; i < ComDBSetServerStatus_Z::kPairs; ++i) {
        // The array must hold twenty pointers: pair 3, for example, is read from places 6 and 7.
        if (!CheckName("column", columnsAndValues[2 * i]) || !CheckText("value", columnsAndValues[2 * i + 1], kMaxText))
            return false;
        command->columns.emplace_back(columnsAndValues[2 * i]);
        command->values.emplace_back(columnsAndValues[2 * i + 1]);
    }
    return Queue(id, std::move(command));
}

int32_t ComDBodbc_Z::GetRequestState(uint16_t id)
{
    const std::lock_guard<std::mutex> guard(lock);
    // 0 lies outside the request states 1 to 5, so it cannot be mistaken for one.
    return requests.IsUsed(id) ? requests[id].state : 0;
}

bool ComDBodbc_Z::GetResult(uint16_t id, char* result)
{
    const std::lock_guard<std::mutex> guard(lock);
    if (!requests.IsUsed(id) || requests[id].state != kDone)
        return false;
    // Copies the whole buffer, terminator included, so the caller must provide 256 bytes. On a
    // false answer the caller's buffer is untouched.
    std::memcpy(result, requests[id].result, kResultBytes);
    return true;
}

bool ComDBodbc_Z::ReleaseRequest(uint16_t id)
{
    const std::lock_guard<std::mutex> guard(lock);
    // States 3, 4 and 5 may go. A running entry must stay, because its worker still uses the
    // command and will write the result into it.
    if (!requests.IsUsed(id) || requests[id].state <= kRunning)
        return false;
    requests.Free(id);
    return true;
}
