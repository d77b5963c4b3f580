#pragma once

#include <cstdint>

/// The parameter record of a thrown object's mover, 37 words: gravity, damping, angle limits,
/// speeds, the carry vectors and the throw options. Words are kept as bytes of 32 bits so the
/// one integer word (18) keeps its own type. Plain value.
struct ThrowParams {
    static constexpr int kWords = 37;
    /// Word 18 holds an integer.
    static constexpr int kIntegerWord = 18;

    float words[kWords] = {};
    int32_t integerWord = -1;

    /// The values every thrown mover starts with.
    void InitCommon();
};
