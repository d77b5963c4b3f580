#pragma once

#include "engine/kernel/LinkedPool.h"
#include "platform/modules/ComDBCommand_Z.h"
#include "platform/modules/ComDB_Z.h"
#include "platform/modules/DBConnectionString.h"
#include "platform/modules/DBStatements.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class PosixThread;

/// The score database client over ODBC, put in the database slot (gData.netSecondary) by
/// "StartDataBase". Connect starts its workers (ten, each with its own connection and a 32 MiB
/// stack); each submission queues a request that the next free worker carries out, the newest
/// waiting request first. Names given by the callers must be identifiers ([A-Za-z_][A-Za-z0-9_]{0,63})
/// and texts at most 255 bytes (15 for a new entry's), or the submission is refused. Errors go to
/// the debug output only, never a value or the password. The operations are for the main thread;
/// FinishRequest and DebugOutput are the workers' too.
class ComDBodbc_Z : public ComDB_Z {
public:
    static constexpr uint32_t kWorkerCount = 10;
    static constexpr size_t kWorkerStackBytes = size_t(32) << 20;
    static constexpr size_t kMaxText = 255;
    static constexpr size_t kResultBytes = 256;
    using Output = DBStatements::Output;

    /// workerCount: ten for the game; a test runs one to see the order of the waiting requests.
    explicit ComDBodbc_Z(DBConnectionSettings settings = {}, uint32_t workerCount = kWorkerCount);
    /// Closes.
    ~ComDBodbc_Z() override;
    ComDBodbc_Z(const ComDBodbc_Z&) = delete;
    ComDBodbc_Z& operator=(const ComDBodbc_Z&) = delete;

    /// True when already connected. Otherwise a test connection on this thread; on success the
    /// workers start. A failure writes the driver's diagnostic to the debug output and closes.
    bool Connect(const char* server, int32_t port, const char* database, const char* user, const char* pwd) override;
    bool Init() override;
    /// Stops the workers and waits for them: a worker in a call to a server that stopped answering
    /// ends within the settings' time-out. Queued requests stay queued and are never run.
    void Close() override;
    bool ReadValue(uint16_t& id, const char* table, const char* keyColumn, const char* keyValue,
                   const char* column) override;
    bool SetScoreIfGreater(uint16_t& id, const char* table, const char* keyColumn, const char* keyValue,
                           const char* scoreColumn, const char* score, const char* secondColumn,
                           const char* secondValue) override;
    bool RecordNewEntry(uint16_t& id, const char* table, int32_t columnCount, const char* const* columns,
                        const char* const* values) override;
    bool SetRate(uint16_t& id, const char* table, const char* keyColumn, const char* keyValue, const char* countColumn,
                 const char* rateColumn, const char* newRate, const char* previousRate) override;
    bool SetServerStatus(uint16_t& id, const char* table, const char* keyColumn, const char* keyValue,
                         const char* const* columnsAndValues) override;
    int32_t GetRequestState(uint16_t id) override;
    bool GetResult(uint16_t id, char* result) override;
    bool ReleaseRequest(uint16_t id) override;

    bool IsConnected() const { return connected; }
    const DBConnectionSettings& Settings() const { return settings; }
    /// Where the debug output goes (stderr until set). Set before Connect.
    void SetDebugOutput(Output output);
    /// One line to the debug output; any thread.
    void DebugOutput(const std::string& line);
    /// A worker's end of a request: its state and, in state 3, its result text.
    void FinishRequest(uint16_t id, int32_t state, const std::string& result);

private:
    struct DBRequestEntry {
        std::unique_ptr<ComDBCommand_Z> command;
        char result[kResultBytes] = {};
        int32_t state = 0;
    };
    struct WorkerRecord {
        bool stop = false;
        bool finished = false;
        ComDBodbc_Z* owner = nullptr;
    };
    struct WorkerStart {
        ComDBodbc_Z* owner;
        uint16_t worker;
    };
    using RequestPool = LinkedPool<DBRequestEntry, uint16_t, 65531>;
    using WorkerPool = LinkedPool<WorkerRecord, uint16_t, 65531>;

    bool Queue(uint16_t& id, std::unique_ptr<ComDBCommand_Z> command);
    bool CheckName(const char* what, const char* name);
    bool CheckText(const char* what, const char* text, size_t limit);
    bool CheckTarget(const char* table, const char* keyColumn, const char* keyValue);
    static void WorkerMain(void* argument);
    void RunWorker(uint16_t worker);
    bool StopAsked(uint16_t worker);
    /// The newest request in state 1, or 0. Under lock.
    uint16_t NewestQueued() const;

    DBConnectionSettings settings;
    uint32_t workerCount;
    bool connected = false;
    std::string connectionString;   ///< holds the password: never written anywhere

    /// Main thread and the workers: the two pools, every entry's state and result.
    std::mutex lock;
    std::condition_variable wakeEvent;
    RequestPool requests;
    WorkerPool workers;

    std::vector<WorkerStart> starts;                    ///< main thread; each worker reads its own
    std::vector<std::unique_ptr<PosixThread>> threads;  ///< main thread

    std::mutex outputLock;   ///< main thread and the workers: the debug output
    Output output;
};
