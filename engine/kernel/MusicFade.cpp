/*
 * Advances the music fade and derives level from the time left; a fade-in waits while a fade-out
 * runs.
 */
#include "engine/kernel/MusicFade.h"

bool MusicFade::Step(float dt)
{
    level = 1.0f;
    if (fadeOutLeft != 0.0f) {
        fadeOutLeft -= dt;
        if (fadeOutLeft < 0.0f) {
            fadeOutLeft = 0.0f;
            level = 0.0f;
            return true;
        }
        // With 1 s left of a 4 s fade-out, level is 0.25.
        level = fadeOutLeft / fadeOutTime;
        return false;
    }
    if (fadeInLeft != 0.0f) {
        fadeInLeft -= dt;
        if (fadeInLeft < 0.0f) {
            fadeInLeft = 0.0f;
            level = 1.0f;
        } else {
            level = (fadeInTime - fadeInLeft) / fadeInTime;
        }
    }
    return false;
}
