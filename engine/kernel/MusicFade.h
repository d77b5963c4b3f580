#pragma once

/// The music cross-fade: idle, fading out (fadeOutLeft ≠ 0) or fading in (fadeInLeft ≠ 0).
/// Owned by SoundManager_Z; seconds; main thread.
struct MusicFade {
    float fadeOutTime = 0.0f;
    float fadeOutLeft = 0.0f;
    float fadeInTime = 0.0f;
    float fadeInLeft = 0.0f;
    float spare = 0.0f;
    float level = 1.0f; ///< what the music track's volume is multiplied by

    /// Advances by dt; true only on the step that ends a fade-out.
    bool Step(float dt);
};
