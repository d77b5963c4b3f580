#pragma once

#include "engine/anim/AnimationManager_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"

#include <initializer_list>
#include <utility>

/// The managers the animation tool's players and samplers run with: a class manager knowing the
/// given classes (under "ResourceObject_Z"), the two matrix pools and an animation manager, in their
/// gData slots while the scope lives; the previous ones come back, and every object made in it is
/// deleted, at its end.
class AnimToolScope {
public:
    using Construct = BaseObject_Z* (*)();

    template <class T>
    static BaseObject_Z* Make() { return new T(); }

    explicit AnimToolScope(std::initializer_list<std::pair<const char*, Construct>> resourceClasses)
    {
        classes.Init();
        classes.RegisterClass(nullptr, "ResourceObject_Z", nullptr);
        for (const auto& [name, construct] : resourceClasses)
            classes.RegisterClass("ResourceObject_Z", name, construct);
        gData.classManager = &classes;
        gData.matrixBuffer1 = &nodePool;
        gData.matrixBuffer2 = &framePool;
        gData.animationManager = &animations;
    }
    ~AnimToolScope()
    {
        for (uint32_t index = 0; index < classes.GetEntryCount(); ++index) {
            const HandleManager_Z::Entry& entry = classes.GetEntry(index);
            if (entry.object && entry.generation != 0)
                classes.Delete(Handle_Z::Make(index, entry.generation), false);
        }
        gData.animationManager = previousAnimations;
        gData.matrixBuffer2 = previousFrame;
        gData.matrixBuffer1 = previousNode;
        gData.classManager = previousClasses;
    }
    AnimToolScope(const AnimToolScope&) = delete;
    AnimToolScope& operator=(const AnimToolScope&) = delete;

    /// A new named object of the class, null when it is not a T.
    template <class T>
    T* New(const char* className, NameKey_Z name)
    {
        return dynamic_cast<T*>(classes.NewNamedObject(NameKeyOf(className), name).Get());
    }

    ClassManager_Z classes;

private:
    ClassManager_Z* previousClasses = gData.classManager;
    Mat4x4Buffer_Z* previousNode = gData.matrixBuffer1;
    Mat4x4Buffer_Z* previousFrame = gData.matrixBuffer2;
    AnimationManager_Z* previousAnimations = gData.animationManager;
    Mat4x4Buffer_Z nodePool;
    Mat4x4Buffer_Z framePool;
    AnimationManager_Z animations;
};
