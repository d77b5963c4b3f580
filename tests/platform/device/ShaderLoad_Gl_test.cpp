/*
 * Runs the shared load cases on OpenGL; the fixture skips them where no headless context can be
 * made.
 */
#include "tests/platform/device/ShaderLoadCases.h"

INSTANTIATE_TYPED_TEST_SUITE_P(OpenGl, ShaderLoad, GlShaderBackend);
