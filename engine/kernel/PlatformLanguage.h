#pragma once

#include <cstdint>
#include <string_view>

/// The platform's language id: the user's locale turned into the engine's language numbering
/// (1 English, 2 French, ... 10 English (UK), 19 French (US), 20 Spanish (US), 21 and 22 Chinese).
/// The text bank compares it with its language records. Main thread.

/// Id of a POSIX locale text such as "fr_FR.UTF-8" or "pt_BR": English for "C", "POSIX", an
/// empty text and every language the engine does not know.
int32_t LanguageIdOfLocale(std::string_view locale);

/// The locale that decides the language of messages: the first non-empty of LC_ALL, LC_MESSAGES
/// and LANG (nulls allowed), or an empty text.
std::string_view SelectMessageLocale(const char* lcAll, const char* lcMessages, const char* lang);

/// The id from this process's environment.
int32_t GetPlatformLanguageId();
