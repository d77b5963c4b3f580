#pragma once

#include "engine/kernel/EngineCheck.h"
#include "engine/kernel/Log_Z.h"

#include <cstdint>
#include <cstdlib>

/// A buffer interface (vertex or index) served from a heap block of a fixed byte size: locks give
/// storage + offset, a range past the end gives nothing. The two buffer interfaces keep their own
/// slot orders, so each fake buffer derives from its own instance.
template <class Interface>
class SystemMemoryBuffer : public Interface {
public:
    SystemMemoryBuffer(const SystemMemoryBuffer&) = delete;
    SystemMemoryBuffer& operator=(const SystemMemoryBuffer&) = delete;

    void* Lock(uint32_t offset, uint32_t bytes, uint32_t) override
    {
        // The range is checked so that a wrong lock cannot write past the block.
        if (!storage || offset > size || bytes > size - offset) {
            LogF(kLogChannel, 0, ">? %s::Lock: range %u+%u outside a buffer of %u bytes", className, offset, bytes, size);
            return nullptr;
        }
        return storage + offset;
    }

    void Unlock() override {}

    void Release() override
    {
        std::free(storage);
        storage = nullptr;
    }

    uint32_t GetSize() const { return size; }
    bool HasStorage() const { return storage != nullptr; }

protected:
    /// name names the buffer in log lines and outOfMemory is the check's text; both are
    /// literals.
    SystemMemoryBuffer(uint32_t bytes, const char* name, const char* outOfMemory)
        : size(bytes), className(name)
    {
        storage = static_cast<unsigned char*>(std::malloc(size == 0 ? 1 : size));
        ENGINE_CHECK(storage != nullptr, outOfMemory);
    }

    ~SystemMemoryBuffer() override { std::free(storage); }

private:
    unsigned char* storage = nullptr;
    uint32_t size = 0;
    const char* className;
};
