/*
 * Formats answers as text, appending to whatever the caller's string already holds.
 */
#include "tools/physics/CheckOutput.h"

#include <cstdio>

void AppendNumber(std::string& out, float value)
{
    char text[32];
    // Negative zero compares equal to 0.0f and so takes the literal; 1234567 prints as
    // 1.23457e+06.
    std::snprintf(text, sizeof text, "%.6g", static_cast<double>(value == 0.0f ? 0.0f : value));
    out += text;
}

void AppendLine(std::string& out, std::initializer_list<float> values)
{
    bool first = true;
    for (float value : values) {
        if (!first)
            out += ' ';
        AppendNumber(out, value);
        first = false;
    }
    out += '\n';
}

void AppendBool(std::string& out, bool value)
{
    out += value ? "true\n" : "false\n";
}
