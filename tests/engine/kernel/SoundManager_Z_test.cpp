#include "engine/kernel/SoundManager_Z.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(SoundManagerVolumes, EveryCategoryIsClampedToZeroOne)
{
    struct Setter {
        const char* name;
        void (SoundManager_Z::*set)(float);
        float (SoundManager_Z::*get)();
    };
    const Setter setters[] = {
        {"fx", &SoundManager_Z::SetFxVolume, &SoundManager_Z::GetFxVolume},
        {"dialog", &SoundManager_Z::SetDialogVolume, &SoundManager_Z::GetDialogVolume},
        {"music", &SoundManager_Z::SetMusicVolume, &SoundManager_Z::GetMusicVolume},
        {"master", &SoundManager_Z::SetMasterLevel, &SoundManager_Z::GetMasterLevel},
    };
    const float cases[][2] = {
        {1.5f, 1.0f}, {-1.0f, 0.0f}, {0.3f, 0.3f}, {0.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    for (const Setter& setter : setters) {
        SoundManager_Z sound;
        EXPECT_FLOAT_EQ((sound.*setter.get)(), 1.0f) << setter.name << " starts full";
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << setter.name << " " << c[0]);
            (sound.*setter.set)(c[0]);
            EXPECT_FLOAT_EQ((sound.*setter.get)(), c[1]);
        }
    }
}

TEST(SoundManagerVolumes, TheMuteMaskIsKept)
{
    SoundManager_Z sound;
    EXPECT_EQ(sound.GetMuteMask(), 0u);
    sound.SetMuteMask(11);
    EXPECT_EQ(sound.GetMuteMask(), 11u);
}

} // namespace
