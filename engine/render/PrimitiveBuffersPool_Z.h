#pragma once

/// A pool of device buffers from which the drawing code takes its vertex and index buffers and to
/// which it gives them back. The kernel creates two, empty, in gData.primitivePool1 and
/// primitivePool2 at start-up and deletes them at shutdown. Main thread.
class PrimitiveBuffersPool_Z {
public:
    PrimitiveBuffersPool_Z() = default;
    ~PrimitiveBuffersPool_Z();
    PrimitiveBuffersPool_Z(const PrimitiveBuffersPool_Z&) = delete;
    PrimitiveBuffersPool_Z& operator=(const PrimitiveBuffersPool_Z&) = delete;
};
