// The fuzz driver: every fuzz target is one entry of a single libFuzzer executable, reached through a link
// named after the target (tests/fuzz/<Reader>_fuzz -> ridge_fuzz_driver). One executable links the
// project's libraries once instead of once per target.
#pragma once

#include <cstddef>
#include <cstdint>

using FuzzEntry = int (*)(const uint8_t* data, size_t size);

// Made by the generated file of each target, before main.
struct FuzzEntryRegistration {
    FuzzEntryRegistration(const char* name, FuzzEntry entry);
};
