/*
 * Fills a throw record with the common starting values.
 */
#include "engine/agents/ThrowParams.h"

#include <algorithm>
#include <iterator>

void ThrowParams::InitCommon()
{
    // Words not assigned below stay 0, words[18] included, since the integer is kept in
    // integerWord.
    std::fill(std::begin(words), std::end(words), 0.0f);
    words[0] = -9.8f;               // gravity
    words[1] = 0.8f;
    words[2] = -1.0f;
    words[4] = 5.0f;
    words[5] = 5.0f;
    words[6] = -1.3962634f;         // minus 80 degrees
    words[7] = -1.3962634f;
    words[8] = -1.0f;
    words[10] = 1.1f;
    words[11] = 2.0f;
    words[22] = 1.0f;
    integerWord = -1;
}
