#pragma once

#include "tests/support/TempFolder.h"

#include <string>

/// A shader cache folder that every test of one test executable shares, removed at its exit: the tests
/// that make a device on the software GL driver would otherwise compile the same programs again, seconds
/// each time; the cache itself has tests of its own.
inline const std::string& SharedShaderCacheFolder()
{
    static const TempFolder cache;
    return cache.Path();
}
