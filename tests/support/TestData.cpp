/*
 * Locates fixtures by joining paths as text, reading the environment again on each call.
 */
#include "tests/support/TestData.h"

#include <cstdlib>

std::string TestDataDir()
{
    if (const char* dir = std::getenv("RIDGE_TEST_DATA"))
        return dir;
    return RIDGE_SOURCE_DIR "/tests/data";
}

std::string TestDataPath(const std::string& relative)
{
    return TestDataDir() + "/" + relative;
}
