#pragma once

#include <condition_variable>
#include <mutex>

/// The score database client, put in the database slot (gData.netSecondary) by "StartDataBase".
/// Only its construction and initialisation exist: its guard and its wake-up event are made, and
/// the connection workers come with the network issues. Main thread.
class ComDBodbc_Z {
public:
    ComDBodbc_Z() = default;
    virtual ~ComDBodbc_Z();
    ComDBodbc_Z(const ComDBodbc_Z&) = delete;
    ComDBodbc_Z& operator=(const ComDBodbc_Z&) = delete;

    /// Nothing to connect yet: true.
    virtual bool Init();

private:
    std::mutex guard;                   ///< the critical section of the connection queue
    std::condition_variable wake;       ///< the workers' auto-reset event
};
