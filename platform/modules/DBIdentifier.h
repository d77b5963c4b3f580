#pragma once

#include <string_view>

/// True for a table or column name that may be written into a statement's text:
/// [A-Za-z_][A-Za-z0-9_]{0,63}. Callers name tables and columns; every value is bound instead.
bool IsDBIdentifier(std::string_view name);
