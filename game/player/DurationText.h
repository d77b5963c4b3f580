#pragma once

#include <string_view>

/// The seconds that a duration text gives: hours before an 'h', minutes before an 'm', and the
/// seconds that follow them ("1h2m3s" is 3723, "90" is 90, "2m" is 120, "1h30" is 3630). A part
/// that does not start with a digit counts 0.
float ParseDurationText(std::string_view text);
