#pragma once

#include <cstdint>
#include <string_view>

class Node_Z;
class UserDefine_Z;

/// Room of one parameter word: at most 63 characters and the terminator. Longer words are cut.
constexpr int kParamWordBytes = 64;
/// Words of a parameter line: the keyword and four values.
constexpr int kParamWordCount = 5;

/// The words of one parameter line.
struct ParamLine {
    char words[kParamWordCount][kParamWordBytes];
};

/// Clears the five words, then fills them from the line: runs of spaces and tabs separate words,
/// leading ones are ignored; the line ends at a line feed, a zero byte or the end of the view,
/// and words after the fifth are ignored. Carriage returns are ordinary characters.
void SplitParamLine(std::string_view line, ParamLine& out);

/// Looks a keyword (any letter case) up in an agent's parameter texts: its node's own text
/// first, then the text of the object the node shows. Out buffers (each null or kParamWordBytes
/// long) receive values 1 to 3 of the selected line; the object's text gives value 1 only.
/// occurrence < 0 selects the first matching line, n >= 0 the (n+1)-th of one text. False, with
/// the buffers untouched, when the node is absent or no line is selected.
bool GetAgentParam(const Node_Z* node, const char* keyword, char* value1, int32_t occurrence, char* value2,
                   char* value3);

/// The same over the two texts themselves (either may be null); rewinds the texts it reads.
bool GetAgentParam(UserDefine_Z* ownText, UserDefine_Z* objectText, const char* keyword, char* value1,
                   int32_t occurrence, char* value2, char* value3);

/// The node's own parameter text, or null.
UserDefine_Z* OwnParamText(const Node_Z& node);
/// The parameter text of the object the node shows (an object of type 5), or null.
UserDefine_Z* ObjectParamText(const Node_Z& node);
