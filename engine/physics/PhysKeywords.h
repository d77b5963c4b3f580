#pragma once

#include <cstdint>
#include <string_view>

class PhysicObj_Z;

/// The rigid-body keywords of a physics agent's parameter text ("MASSEVOLUMIQUE", "SPEEDFACTOR",
/// "DELAY", "EXPLOFX", ...) applied to its body, line by line in order, so that a later line
/// overrides an earlier one. A line holds at most five words separated by spaces or tabs, each
/// kept to 63 characters; the first is the keyword (upper-cased with ASCII rules), the second its
/// value, read as a decimal number in the C locale. Unknown keywords are ignored and values are
/// clamped; nothing is reported. Outside input.
void ApplyPhysKeywords(std::string_view text, PhysicObj_Z& body);

/// The words of one line (up to its line feed), at most five, each cut to 63 characters and
/// zero-terminated; the count of words. A carriage return ends a word like a blank.
struct PhysKeywordLine {
    static constexpr int32_t kWords = 5;
    static constexpr int32_t kWordBytes = 64;
    char words[kWords][kWordBytes] = {};
    int32_t count = 0;
};
PhysKeywordLine SplitPhysKeywordLine(std::string_view line);
