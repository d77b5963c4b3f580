#pragma once

#include <cstdint>

/// The score database client's interface: connect, then submit requests that worker threads carry
/// out, poll each one's state by its id, read its result and release it. The eleven operations in
/// the design's slot order. Request ids start at 1; a submission that is refused gives no id.
class ComDB_Z {
public:
    /// Request states.
    static constexpr int32_t kQueued = 1;
    static constexpr int32_t kRunning = 2;
    static constexpr int32_t kDone = 3;
    static constexpr int32_t kNoRow = 4;
    static constexpr int32_t kError = 5;

    virtual ~ComDB_Z() = default;

    virtual bool Connect(const char* server, int32_t port, const char* database, const char* user,
                         const char* pwd) = 0;
    virtual bool Init() = 0;
    virtual void Close() = 0;
    virtual bool ReadValue(uint16_t& id, const char* table, const char* keyColumn, const char* keyValue,
                           const char* column) = 0;
    virtual bool SetScoreIfGreater(uint16_t& id, const char* table, const char* keyColumn, const char* keyValue,
                                   const char* scoreColumn, const char* score, const char* secondColumn,
                                   const char* secondValue) = 0;
    virtual bool RecordNewEntry(uint16_t& id, const char* table, int32_t columnCount, const char* const* columns,
                                const char* const* values) = 0;
    virtual bool SetRate(uint16_t& id, const char* table, const char* keyColumn, const char* keyValue,
                         const char* countColumn, const char* rateColumn, const char* newRate,
                         const char* previousRate) = 0;
    /// columnsAndValues: ten column names and values, alternating.
    virtual bool SetServerStatus(uint16_t& id, const char* table, const char* keyColumn, const char* keyValue,
                                 const char* const* columnsAndValues) = 0;
    /// 0 for an id that names no request.
    virtual int32_t GetRequestState(uint16_t id) = 0;
    /// The result text (at most 255 bytes) of a request in state 3 into result[256].
    virtual bool GetResult(uint16_t id, char* result) = 0;
    /// Frees a finished request (state above 2); false, and it stays, otherwise.
    virtual bool ReleaseRequest(uint16_t id) = 0;
};
