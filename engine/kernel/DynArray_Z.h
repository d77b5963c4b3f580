#pragma once

#include "engine/kernel/EngineCheck.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

/// Growable array of plain elements with a fixed growth step. One 32-bit header word holds
/// the count (bits 14 to 31) and the spare capacity (bits 0 to 13); the block comes from the
/// C heap and holds exactly count + spare elements, or is null when that sum is 0.
/// Elements are moved with memory copies; no constructor or destructor of theirs ever runs.
/// The array owns its block and frees it when destroyed. One thread at a time.
template <class T, uint32_t Step = 8>
class DynArray_Z {
    static_assert(std::is_trivially_copyable_v<T>, "DynArray_Z moves its elements with memory copies");
    static_assert(Step == 8 || Step == 32, "DynArray_Z grows by 8 or 32 elements");

public:
    static constexpr uint32_t kCountShift = 14;
    static constexpr uint32_t kSpareMask = 0x3FFF;
    static constexpr uint32_t kMaxCount = 0x3FFFF;
    static constexpr uint32_t kMaxSpare = kSpareMask;
    static constexpr uint32_t kGrowthStep = Step;

    DynArray_Z() = default;
    DynArray_Z(const DynArray_Z&) = delete;
    DynArray_Z& operator=(const DynArray_Z&) = delete;
    DynArray_Z(DynArray_Z&& other) noexcept : header(other.header), elements(other.elements)
    {
        other.header = 0;
        other.elements = nullptr;
    }
    DynArray_Z& operator=(DynArray_Z&& other) noexcept
    {
        if (this != &other) {
            std::free(elements);
            header = other.header;
            elements = other.elements;
            other.header = 0;
            other.elements = nullptr;
        }
        return *this;
    }
    ~DynArray_Z() { std::free(elements); }

    uint32_t GetCount() const { return header >> kCountShift; }
    uint32_t GetSpare() const { return header & kSpareMask; }
    uint32_t GetHeader() const { return header; }
    T* GetArray() { return elements; }
    const T* GetArray() const { return elements; }

    /// Element access without bounds checks, as in the hot loops that walk arrays.
    T& operator[](uint32_t index) { return elements[index]; }
    const T& operator[](uint32_t index) const { return elements[index]; }
    T* begin() { return elements; }
    T* end() { return elements + GetCount(); }
    const T* begin() const { return elements; }
    const T* end() const { return elements + GetCount(); }

    /// For arrays of pointers: the element when 0 <= index < count, else null.
    T GetAtOrNull(int32_t index) const
        requires std::is_pointer_v<T>
    {
        if (index < 0 || static_cast<uint32_t>(index) >= GetCount())
            return nullptr;
        return elements[index];
    }

    /// Appends a copy of the element and returns its index.
    uint32_t Add(const T& element)
    {
        const T copy = element;  // the element may live in this array's block
        const uint32_t index = AddSlot();
        elements[index] = copy;
        return index;
    }

    /// Appends one element left unwritten and returns its index.
    uint32_t AddSlot()
    {
        const uint32_t count = GetCount();
        ENGINE_CHECK(count < kMaxCount, "DynArray_Z count would pass 262,143 elements");
        uint32_t spare = GetSpare();
        if (spare == 0) {
            spare = Step;
            ReallocBlock(count + Step);
        }
        SetHeader(count + 1, spare - 1);
        return count;
    }

    /// Appends one zeroed element and returns its index.
    uint32_t AddZeroed()
    {
        const uint32_t index = AddSlot();
        std::memset(static_cast<void*>(&elements[index]), 0, sizeof(T));
        return index;
    }

    /// Inserts a copy of the element at index (0 to count); later elements move up by one.
    void Insert(const T& element, uint32_t index)
    {
        const uint32_t count = GetCount();
        ENGINE_CHECK(index <= count, "DynArray_Z insertion index past the count");
        const T copy = element;
        AddSlot();
        std::memmove(static_cast<void*>(elements + index + 1), elements + index, (count - index) * sizeof(T));
        elements[index] = copy;
    }

    /// Removes the element at index; later elements move down by one. The block is shrunk to
    /// the count only when the spare count reaches 16,383, the most the header can hold.
    void RemoveAt(uint32_t index)
    {
        const uint32_t count = GetCount();
        ENGINE_CHECK(index < count, "DynArray_Z removal index past the count");
        std::memmove(static_cast<void*>(elements + index), elements + index + 1, (count - index - 1) * sizeof(T));
        const uint32_t spare = GetSpare() + 1;
        if (spare >= kMaxSpare)
            ResizeExactly(count - 1);
        else
            SetHeader(count - 1, spare);
    }

    /// Sets the count to n. With keepSpare the block is kept whenever the spare elements can
    /// take the change; otherwise the block becomes exactly n elements with no spare. New
    /// elements are left unwritten.
    void SetCount(uint32_t n, bool keepSpare)
    {
        ENGINE_CHECK(n <= kMaxCount, "DynArray_Z count would pass 262,143 elements");
        const uint32_t count = GetCount();
        const uint32_t spare = GetSpare();
        if (n == count)
            return;
        if (n > count) {
            if (keepSpare && spare >= n - count)
                SetHeader(n, spare - (n - count));
            else
                ResizeExactly(n);
            return;
        }
        if (keepSpare && spare + (count - n) <= kMaxSpare)
            SetHeader(n, spare + (count - n));
        else
            ResizeExactly(n);
    }

    /// SetCount that writes fill into every new element.
    void SetCount(uint32_t n, bool keepSpare, const T& fill)
    {
        const T copy = fill;
        const uint32_t count = GetCount();
        SetCount(n, keepSpare);
        for (uint32_t i = count; i < n; ++i)
            elements[i] = copy;
    }

    /// Empties the array: the elements become spare while the header can hold them, otherwise
    /// the block is freed.
    void Clear()
    {
        const uint32_t count = GetCount();
        if (count == 0)
            return;
        const uint32_t total = count + GetSpare();
        if (total <= kMaxSpare)
            SetHeader(0, total);
        else
            ResizeExactly(0);
    }

    /// Frees the block and clears the header; an array with count 0 keeps its spare block.
    void Free()
    {
        if (GetCount() > 0)
            ResizeExactly(0);
    }

    /// Frees every element's owned heap block (the member named by owned), then the block.
    template <class P, class Record>
    void FreeOwned(P* Record::*owned)
        requires std::is_same_v<Record, T>
    {
        const uint32_t count = GetCount();
        for (uint32_t i = 0; i < count; ++i) {
            std::free(elements[i].*owned);
            elements[i].*owned = nullptr;
        }
        ResizeExactly(0);
    }

    /// Reallocates the block to exactly count elements (frees it when count is 0), spare 0.
    void ShrinkToFit() { ResizeExactly(GetCount()); }

    /// Makes the block exactly n elements (n = 0 frees it). The header follows the block so
    /// that the two always agree: the count drops to n when it was higher and the rest of the
    /// block becomes spare.
    void Realloc(uint32_t n)
    {
        const uint32_t count = GetCount() < n ? GetCount() : n;
        ENGINE_CHECK(n - count <= kMaxSpare, "DynArray_Z spare would pass 16,383 elements");
        ReallocBlock(n);
        SetHeader(count, n - count);
    }

private:
    void SetHeader(uint32_t count, uint32_t spare) { header = (count << kCountShift) | spare; }

    void ResizeExactly(uint32_t n)
    {
        ReallocBlock(n);
        SetHeader(n, 0);
    }

    void ReallocBlock(uint32_t n)
    {
        if (n == 0) {
            std::free(elements);
            elements = nullptr;
            return;
        }
        void* block = std::realloc(static_cast<void*>(elements), static_cast<size_t>(n) * sizeof(T));
        ENGINE_CHECK(block != nullptr, "out of memory for a DynArray_Z block");
        elements = static_cast<T*>(block);
    }

    uint32_t header = 0;
    T* elements = nullptr;
};
