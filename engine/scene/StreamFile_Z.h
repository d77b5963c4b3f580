#pragma once

#include "engine/io/BigFileLoader_Z.h"
#include "engine/scene/Manipulator_Z.h"

class ClassManager_Z;

/// The manipulator that drives one big-file load: while active it gives its loader one step per
/// frame, with the frame time as the budget of the post-load passes, and goes idle when the load
/// is over; so a load advances only while update group 3 runs. "OpenBF" uses one of them as its
/// scratch object. Created through the class manager; main thread; dt in seconds.
class StreamFile_Z : public Manipulator_Z {
public:
    /// Joins the idle list in the stream-file group.
    void Init() override;
    /// Starts the loader on a file and activates the manipulator.
    virtual void Start(const char* fileName);
    void Update(float dt) override;

    /// The name key "OpenBF" gives it: the key of the name it was asked to open.
    void Rename(NameKey_Z key) { SetNameKey(key); }
    BigFileLoader_Z& GetLoader() { return loader; }

    /// The first live StreamFile_Z, or a new automatically named one; null when the class has no
    /// factory.
    static StreamFile_Z* TakeScratch(ClassManager_Z& classes);

private:
    BigFileLoader_Z loader;
};
