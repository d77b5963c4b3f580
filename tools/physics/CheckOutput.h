#pragma once

#include "tools/physics/CheckArguments.h"

#include <initializer_list>
#include <string>
#include <string_view>

/// One physcheck command: reads its arguments, appends its answer lines to out; false for a
/// wrong line, with the reason in error or left to the argument reader.
using CheckHandler = bool (*)(CheckArguments& args, std::string& out, std::string& error);

struct CheckCommand {
    std::string_view name;
    CheckHandler handler;
};

/// Six significant digits, the precision the geometry is checked to; -0 prints as 0.
void AppendNumber(std::string& out, float value);
/// The numbers separated by single spaces, then a newline.
void AppendLine(std::string& out, std::initializer_list<float> values);
void AppendBool(std::string& out, bool value);
