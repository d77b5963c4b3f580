#pragma once

#include <cstdint>

/// The localised texts of the errors that end the program or block its start, filled in code so
/// that they exist before any file can be read. Languages use the engine's language numbering
/// (0 Japanese, 1 English, 2 French, ... 10 English (UK), 19 French (US), ... 22 simplified Chinese).
/// Each text is a printf format that only its callers' own arguments fill. Main thread.

constexpr int32_t kErrorTextLanguageCount = 23;
constexpr int32_t kErrorTextMessageCount = 18;

/// Answered for every cell without a text of its own.
constexpr const char* kDefaultErrorText = "Add an Error message in ErrorLangugage_Z";

/// Clears every cell, then stores the texts; running it again gives the same table.
void FillErrorTexts();

/// The text of a message in a language (10 reads the English row, 19 the French one); the
/// default text for an empty cell, an unknown number or an unknown language, and before
/// FillErrorTexts has run.
const char* GetErrorText(int32_t message, int32_t language);
