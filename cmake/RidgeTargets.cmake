# Shared compile settings and the helpers that every folder's CMakeLists uses.
# Each subsystem folder is one static library whose sources are the folder's .cpp files;
# its dependencies are listed explicitly so that a wrong include fails to link.
#
# Build kinds (see .ci/run):
#   plain            g++ or clang, no instrumentation: the game, the tests and the benchmarks.
#   RIDGE_SANITIZE   AddressSanitizer + UndefinedBehaviorSanitizer on everything. With RIDGE_FUZZ as well
#                    (clang only), the libraries also carry libFuzzer's coverage (fuzzer-no-link), so that
#                    one tree serves the sanitized tests and the fuzz targets.
#   RIDGE_TSAN       ThreadSanitizer; CI builds only the threaded code's libraries and tests in it.
#
# Every target is compiled in unity batches (RIDGE_UNITY) and, under clang, the test executables share one
# precompiled header of GoogleTest and the standard library (RIDGE_PCH): on a small machine, compiling the same
# headers again for every file is most of the build.

include(CheckLinkerFlag)

add_library(ridge_options INTERFACE)
target_compile_options(ridge_options INTERFACE -Wall -Wextra)
# No code reads errno after a maths function: without it, a square root is the instruction alone, with
# no test of its argument and call to the library beside it. Every result stays the same.
target_compile_options(ridge_options INTERFACE -fno-math-errno)
if(RIDGE_WERROR)
  target_compile_options(ridge_options INTERFACE -Werror)
endif()
target_include_directories(ridge_options INTERFACE ${PROJECT_SOURCE_DIR})
if(RIDGE_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # In a unity batch each source is an included file, and g++ then takes a test fixture in an anonymous
  # namespace for one defined in a header (-Wsubobject-linkage); in a source file it is what we want.
  target_compile_options(ridge_options INTERFACE -Wno-subobject-linkage)
endif()

# lld links the big instrumented executables several times faster than ld.bfd.
check_linker_flag(CXX -fuse-ld=lld RIDGE_HAVE_LLD)
if(RIDGE_HAVE_LLD)
  target_link_options(ridge_options INTERFACE -fuse-ld=lld)
endif()

if(RIDGE_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "RIDGE_FUZZ needs clang (CXX=clang++)")
endif()
if(RIDGE_FUZZ)
  # The fuzz targets run under AddressSanitizer and UBSan: a fuzz tree is always a sanitized tree.
  set(RIDGE_SANITIZE ON)
endif()
if(RIDGE_SANITIZE AND RIDGE_TSAN)
  message(FATAL_ERROR "RIDGE_SANITIZE and RIDGE_TSAN need separate build trees")
endif()

if(RIDGE_SANITIZE)
  # The tests' own code (GoogleTest's macros around calls into the libraries) takes AddressSanitizer
  # only: UBSan's checks there cost about a third of its compile time and guard no code of the game.
  # The code under test, the tools and the fuzz entries keep both.
  set(ridge_sanitizers $<IF:$<BOOL:$<TARGET_PROPERTY:RIDGE_TEST_CODE>>,address,address$<COMMA>undefined>)
  target_compile_options(ridge_options INTERFACE -fsanitize=${ridge_sanitizers} -fno-omit-frame-pointer
                                                 -fno-sanitize-recover=undefined)
  target_link_options(ridge_options INTERFACE -fsanitize=address,undefined)
  # The sanitized executables link at a fixed address: as position-independent ones, each start relocated
  # about 400,000 addresses (the instrumented code's tables), a fifth to a quarter of the CPU time of a
  # start of a tool or the game, and the tests start those hundreds of times.
  target_link_options(ridge_options INTERFACE $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # The use-after-return check is off unless ASAN_OPTIONS asks for it (detect_stack_use_after_return,
    # which no run of ours sets), yet clang's default still gives every function with a local on the
    # stack the fake-stack code it would need: without it the libraries compile about 3% faster and
    # every check that runs stays.
    target_compile_options(ridge_options INTERFACE -fsanitize-address-use-after-return=never)
  endif()
  # The tests' own stack (GoogleTest's temporaries, most of a test file's frames) takes no redzones, and
  # their memory checks are calls, not inline code: a test batch compiles in 10 to 15% less time. Their
  # heap and global accesses are still checked; the code under test keeps all its checks (only an overflow
  # of a buffer on a test's own stack goes unseen).
  target_compile_options(ridge_options INTERFACE
    $<$<BOOL:$<TARGET_PROPERTY:RIDGE_TEST_CODE>>:-fsanitize-address-outline-instrumentation>
    "$<$<BOOL:$<TARGET_PROPERTY:RIDGE_TEST_CODE>>:SHELL:-mllvm -asan-stack=0>")
endif()
if(RIDGE_TSAN)
  target_compile_options(ridge_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(ridge_options INTERFACE -fsanitize=thread)
endif()
if((RIDGE_SANITIZE OR RIDGE_TSAN) AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # Sanitizer reports need file and line only; full debug info would double the compile and link time
  # of the instrumented trees. -O1 keeps the sanitized tests and the fuzz runs quick at little compile cost.
  # The tests' own code, mostly GoogleTest's macros, compiles at -O0 in less than half the time; the
  # code under test keeps -O1.
  set(ridge_sanitized_opt $<IF:$<BOOL:$<TARGET_PROPERTY:RIDGE_TEST_CODE>>,-O0,-O1>)
  if(RIDGE_TSAN)
    # The ThreadSanitizer tree builds the threaded code's libraries for a few short tests: at -O0 they
    # compile in about a quarter less time, and the tests still take seconds.
    set(ridge_sanitized_opt -O0)
  endif()
  target_compile_options(ridge_options INTERFACE $<$<CONFIG:Debug>:${ridge_sanitized_opt}> $<$<CONFIG:Debug>:-gline-tables-only>)
endif()

# The tests' own code is compiled with -O1 in optimised builds: the code under test keeps the build's
# optimisation, and the test files, mostly GoogleTest's macros, compile in half the time.
set(ridge_test_code_options $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-O1>)

# ridge_register_library(name) : makes a static library one of the project's libraries, which every fuzz
# target links, and gives it libFuzzer's coverage in a fuzz tree. ridge_library calls it; a folder that
# builds its library by hand calls it too.
function(ridge_register_library name)
  set_property(GLOBAL APPEND PROPERTY RIDGE_LIBRARIES ${name})
  if(RIDGE_FUZZ)
    # Coverage without libFuzzer's main: the tests link these libraries with gtest_main, and the sanitizer
    # runtime supplies the coverage callbacks there.
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# ridge_library_flags(name) : a target outside ridge_library compiled as the libraries are (libFuzzer's coverage
# in a fuzz tree, the libraries' precompiled header): the platform's own part, the program, the tools, the fuzz
# entries. Without it each of their batches parses the standard headers again (a second or two of clang each).
function(ridge_library_flags name)
  if(RIDGE_FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
  ridge_use_library_pch(${name})
endfunction()

# ridge_library(name DEPS dep...) : a static library of every .cpp in the current folder.
function(ridge_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SYSTEM_LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC ridge_options ${ARG_DEPS} ${ARG_SYSTEM_LIBS})
  ridge_register_library(${name})
  ridge_use_library_pch(${name})
endfunction()

# ridge_test_executable(name SOURCES file... LIBS lib...) : a GoogleTest executable (gtest_main) that
# shares the test precompiled header. ridge_tests uses it; folders whose tests need several executables
# call it directly.
function(ridge_test_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ridge_options ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  target_compile_options(${name} PRIVATE ${ridge_test_code_options})
  set_target_properties(${name} PROPERTIES RIDGE_TEST_CODE ON)
  ridge_use_test_pch(${name})
endfunction()

# ridge_gl_test(test) : a test that drives the GL driver. Under AddressSanitizer much of its time goes to
# the driver's own allocations; without the fill of each new block, and with a freed-block quarantine of
# 16 MB (the default 256 MB keeps every buffer the driver frees each frame out of use, so each frame's
# allocations touch fresh pages), it runs faster and still reports overflows and use after free. The
# software driver rasterizes on one thread: its workers' hand-overs cost more than they save here. The leak checker stays off here: at exit its stop of every thread
# now and then crashes beside the driver's worker threads (after every test has passed); the same
# device code runs with leak checking in the null back end's tests. It starts before the others
# (COST), being the longest.
function(ridge_gl_test test)
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION
               "ASAN_OPTIONS=string_append::max_malloc_fill_size=0:quarantine_size_mb=16:detect_leaks=0"
               "LP_NUM_THREADS=set:1")
  set_tests_properties(${test} PROPERTIES COST 1000)
endfunction()

# ridge_tests(name DEPS dep...) : one GoogleTest executable of every *_test.cpp in the current folder.
function(ridge_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  ridge_test_executable(${name} SOURCES ${sources} LIBS ridge_test_support ${ARG_DEPS})
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 ENVIRONMENT "RIDGE_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
endfunction()

# ridge_benchmarks(name DEPS dep...) : one Google Benchmark executable of every *_bench.cpp in the folder.
function(ridge_benchmarks name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_bench.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ridge_options ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# ridge_fuzz_driver(name SOURCES file... TARGETS target... DEPS dep...) : the libFuzzer executable of every
# fuzz target, built only in the fuzz tree, with a link named after each target beside it.
function(ridge_fuzz_driver name)
  cmake_parse_arguments(ARG "" "" "SOURCES;TARGETS;DEPS" ${ARGN})
  if(NOT RIDGE_FUZZ)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ridge_options ${ARG_DEPS})
  # Compiled with the libraries' coverage and precompiled header; libFuzzer's main comes with the link.
  ridge_library_flags(${name})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(links)
  foreach(target ${ARG_TARGETS})
    list(APPEND links COMMAND ${CMAKE_COMMAND} -E create_symlink ${name} ${target})
  endforeach()
  add_custom_command(TARGET ${name} POST_BUILD ${links} WORKING_DIRECTORY $<TARGET_FILE_DIR:${name}> VERBATIM)
endfunction()

# The test precompiled header: GoogleTest, gmock and the standard headers that most tests include, built
# once by ridge_test_pch and reused by every test executable (their flags are the same: ridge_options).
# clang only: it saves a fifth of a test file's compile time there, a tenth under g++ -O3, and g++ 12
# loses track of the standard headers being system headers when they come from a precompiled header,
# so it then reports its known false -Warray-bounds inside std::string.
set(RIDGE_USE_PCH OFF)
if(RIDGE_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(RIDGE_USE_PCH ON)
endif()
set(ridge_test_pch_headers
  <gtest/gtest.h> <gmock/gmock.h>
  <algorithm> <array> <cmath> <cstdint> <cstring> <filesystem> <fstream> <functional> <map> <memory>
  <sstream> <string> <string_view> <utility> <vector>)

function(ridge_use_test_pch name)
  if(NOT RIDGE_USE_PCH)
    return()
  endif()
  if(NOT TARGET ridge_test_pch)
    message(FATAL_ERROR "test executables are declared under tests/, after tests/CMakeLists.txt made ridge_test_pch")
  endif()
  target_precompile_headers(${name} REUSE_FROM ridge_test_pch)
endfunction()

# The libraries' precompiled header: the standard headers, which are nine tenths of what a library's
# unity batch parses (the project's own headers are small). Built once by ridge_library_pch with the
# libraries' flags and reused by every library that ridge_library makes; clang only, as above.
set(ridge_library_pch_headers
  <algorithm> <array> <atomic> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <functional> <map>
  <memory> <mutex> <optional> <string> <string_view> <unordered_map> <utility> <vector>)

function(ridge_declare_library_pch)
  if(NOT RIDGE_USE_PCH)
    return()
  endif()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/ridge_library_pch.cpp CONTENT "// The libraries' precompiled header's owner.\n")
  add_library(ridge_library_pch STATIC ${CMAKE_BINARY_DIR}/ridge_library_pch.cpp)
  target_link_libraries(ridge_library_pch PRIVATE ridge_options)
  target_precompile_headers(ridge_library_pch PRIVATE ${ridge_library_pch_headers})
  target_compile_options(ridge_library_pch PRIVATE -Xclang -fno-pch-timestamp)
  if(RIDGE_FUZZ)
    target_compile_options(ridge_library_pch PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

function(ridge_use_library_pch name)
  if(RIDGE_USE_PCH)
    target_precompile_headers(${name} REUSE_FROM ridge_library_pch)
  endif()
endfunction()

# Declares ridge_test_pch: called once from tests/CMakeLists.txt, after GoogleTest is found.
function(ridge_declare_test_pch)
  if(NOT RIDGE_USE_PCH)
    return()
  endif()
  file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/ridge_test_pch.cpp CONTENT "// The test precompiled header's owner.\n")
  add_library(ridge_test_pch STATIC ${CMAKE_CURRENT_BINARY_DIR}/ridge_test_pch.cpp)
  target_link_libraries(ridge_test_pch PRIVATE ridge_options GTest::gmock GTest::gtest)
  target_precompile_headers(ridge_test_pch PRIVATE ${ridge_test_pch_headers})
  target_compile_options(ridge_test_pch PRIVATE ${ridge_test_code_options})
  set_target_properties(ridge_test_pch PROPERTIES RIDGE_TEST_CODE ON)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Without a timestamp in the header, ccache can cache the files that use it.
    target_compile_options(ridge_test_pch PRIVATE -Xclang -fno-pch-timestamp)
  endif()
endfunction()
