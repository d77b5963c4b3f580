/*
 * Supplies the transport's shared bookkeeping: a hex formatter and the step that closes a
 * statistics interval.
 */
#include "net/ComNet_Z.h"

#include <cstdio>
#include <string>

ComNet_Z::~ComNet_Z() = default;

void ComNet_Z::DumpHex(const uint8_t* data, size_t size) const
{
    if (data == nullptr)
        return;
    std::string line;
    for (size_t i = 0; i < size; ++i) {
        // Fits the longest word exactly: two digits, a space and the terminator.
        char word[4];
        std::snprintf(word, sizeof(word), "%X ", data[i]);
        line += word;
        if (i % 16 == 15)
            line.clear();
    }
}

void ComNet_Z::RollOverStats(uint32_t connections)
{
    // Without connections the averages keep their values, which also avoids dividing by zero.
    if (connections != 0) {
        const double sent = static_cast<double>(bytesSent) / connections;
        const double received = static_cast<double>(bytesReceived) / connections;
        // Taken before the sent average changes, as it also decides how the received one starts.
        // Later, an average of 1000 and a new 2000 give 20 + 990 = 1010.
        const bool first = averageBytesSent == 0;
        averageBytesSent = static_cast<uint32_t>(first ? sent : 0.01 * sent + 0.99 * averageBytesSent);
        averageBytesReceived = static_cast<uint32_t>(first ? received : 0.01 * received + 0.99 * averageBytesReceived);
    }
    lastBytesSent = bytesSent;
    lastBytesReceived = bytesReceived;
    lastMessagesSent = messagesSent;
    lastMessagesReceived = messagesReceived;
    totalMessagesSent += messagesSent;
    totalMessagesReceived += messagesReceived;
    totalNeverUpdated += neverUpdated;
    totalReceiveErrors += receiveErrors;
    // Cleared last, after the averages, last values and totals have read them.
    bytesSent = messagesSent = bytesReceived = messagesReceived = neverUpdated = receiveErrors = 0;
}
