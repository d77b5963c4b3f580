#pragma once

#include "engine/kernel/NameKey_Z.h"

#include <cstdint>
#include <vector>

class Node_Z;
class UserDefine_Z;

// The readers of the keyword texts that level designers give breakable decor and breakable
// bases. Both read texts from data as they are: an unreadable value keeps its default, a word
// too long is cut as every parameter word is. Main thread.

/// The pieces of a breakable decor: the name key of the first word of each line of its object's
/// keyword text, in line order; a line without a word gives none. Rewinds the text.
std::vector<NameKey_Z> ReadDecorPieces(UserDefine_Z& text);

/// What a breakable base's keyword lines ask when it breaks.
struct BreakBaseKeywords {
    /// "STARTANIM" names, every occurrence in order.
    std::vector<NameKey_Z> startAnims;
    bool hideSons = false;
    int32_t number = 1;
    float delay = 0.2f;
    float lifetime = 3.0f;
    NameKey_Z replace = 0;
    /// "OBJECT": the countdown runs only with one.
    bool hasObject = false;
    NameKey_Z object = 0;
    /// "EXPLOFX": the explosion effect's name key, 0 for none.
    NameKey_Z explosion = 0;
};

/// Reads them from the node's own text, else its object's (the first matching line of each
/// keyword, any letter case).
BreakBaseKeywords ReadBreakBaseKeywords(const Node_Z& node);
