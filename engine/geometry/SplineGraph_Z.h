#pragma once

#include "engine/geometry/Spline_Z.h"
#include "engine/kernel/DynArray_Z.h"

#include <cstdint>

/// One text of a spline graph: a heap buffer (separators converted, a zero after the last byte)
/// owned by its list.
struct SplineGraphText {
    char* text = nullptr;
    uint32_t length = 0;   ///< bytes before the zero
    uint32_t reserved = 0;
};

/// A spline that carries a list of words and two lists of texts, loaded and kept for the classes
/// that read them. Owned by the class manager; main thread.
class SplineGraph_Z : public Spline_Z {
public:
    SplineGraph_Z() = default;
    ~SplineGraph_Z() override;

    /// The spline's payload, then the words and the two text lists. False, logged and unchanged
    /// when any part runs past the payload.
    bool Load(ByteReader& cursor) override;
    /// Empties the spline, the words and both lists; every text is freed.
    void Minimize() override;

    DynArray_Z<uint32_t, 8> words;
    DynArray_Z<SplineGraphText, 8> texts[2];
};
