/*
 * Defines the interface's virtual destructor out of line, in one place.
 */
#include "platform/host/audio/AudioOutput.h"

namespace host {

AudioOutput::~AudioOutput() = default;

} // namespace host
