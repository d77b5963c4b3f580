#pragma once

#include <string>

/// Folder of the small committed test fixtures (tests/data), from RIDGE_TEST_DATA or the source tree.
std::string TestDataDir();

/// Full path of a fixture file under the test data folder.
std::string TestDataPath(const std::string& relative);
