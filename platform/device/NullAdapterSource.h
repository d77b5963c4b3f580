#pragma once

#include "platform/device/AdapterSource.h"
#include "platform/host/gfx/NullRecorder.h"

/// The recording null back end. Each attempt is the recorder's call "OpenAdapter", so a test can
/// make the graphics system unavailable with FailCall("OpenAdapter", ...). The recorder's trace
/// shows the values of every user constant upload (the user packet's registers) on a line
/// "UserConstant 114 v0 ... v31" after the upload's own.
class NullAdapterSource final : public AdapterSource {
public:
    explicit NullAdapterSource(host::NullRecorder& recorder);
    host::GfxResult Open(std::unique_ptr<host::GfxAdapter>& out) override;

private:
    host::NullRecorder& recorder;
};
