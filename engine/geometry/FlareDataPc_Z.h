#pragma once

#include "engine/scene/ObjectDatas_Z.h"

/// The data half of a flare, made for "FlareData_Z": its flags only. Owned by the class manager;
/// main thread.
class FlareDataPc_Z : public ObjectDatas_Z {
public:
    /// A new "FlareData_Z" of the same name key, then the data copy of every object data.
    void Clone(Handle_Z& out, Handle_Z owner) override;
};
