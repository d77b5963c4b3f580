#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The manifest's "tree" line, a Tree_Z from one line of words (names turned into name keys,
/// numbers in C notation):
///     tree [ref NAME]... [words W0 W1 W2 W3 W4 W5] [branch [NAME]]...
///         the key part (object type 21) and the payload: the references' name keys, the six
///         stored words (default 0) and one 796-byte branch record per "branch", made as a new
///         record is (indices -1, the name NAME or "Branch" cut to its field, zeros after it)
/// False with what set when the line is wrong; key and payload are then unchanged.
bool AppendTreeDirective(const std::vector<std::string>& words, const std::string& objectName,
                         std::vector<uint8_t>& key, std::vector<uint8_t>& payload, std::string& what);
