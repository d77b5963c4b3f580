#pragma once

#include "game/player/CreaturesMove_G.h"

/// A creature mover whose filler hands over a record the test sets (the next one, or the
/// same one every frame) and counts its calls, for tests; registered as "RecordingCreatureMove".
class RecordingCreatureMove : public CreaturesMove_G {
public:
    void FillControls(float dt, ControlRecord& record) override
    {
        ++fills;
        lastStep = dt;
        record = pad;
    }

    ControlRecord pad;
    int32_t fills = 0;
    float lastStep = 0.0f;
};
