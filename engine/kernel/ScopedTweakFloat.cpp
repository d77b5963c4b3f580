/*
 * Ties a tweak variable's registration to an object's lifetime, keeping path and menu so that the
 * destructor unregisters with the same pair.
 */
#include "engine/kernel/ScopedTweakFloat.h"

#include "engine/kernel/GlobalVarMgr_Z.h"

#include <memory>
#include <utility>

ScopedTweakFloat::ScopedTweakFloat(GlobalVarMgr_Z& manager, PopupMenu_Z* menu, std::string path, float* value,
                                   float minimum, float maximum)
    : manager(manager), menu(menu), path(std::move(path))
{
    auto descriptor = std::make_unique<TweakVarDescriptor>();
    descriptor->value = value;
    descriptor->minimum = minimum;
    descriptor->maximum = maximum;
    // Needs this->path: the parameter of that name was moved from above.
    manager.Register(this->path, std::move(descriptor), menu);
}

ScopedTweakFloat::~ScopedTweakFloat()
{
    manager.Unregister(path, menu);
}
