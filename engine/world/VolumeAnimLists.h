#pragma once

class CollisionVol_Z;

// What a collision volume plays when it is switched on: its node animations and its material
// animations. The trigger-volume agents call these on activation and deactivation. A listed
// handle that no longer resolves is skipped. Main thread.

/// Starts every listed node animation with the volume's start delay at time 0.
void StartVolumeNodeAnims(const CollisionVol_Z& volume);
/// Restarts each listed material animation that is not playing, unless it ended a play-once run
/// and must not restart: a playing one goes on undisturbed.
void StartVolumeMaterialAnims(const CollisionVol_Z& volume);
/// Rewinds every listed node animation to its start state.
void RewindVolumeNodeAnims(const CollisionVol_Z& volume);
/// Stops every running listed node animation where it stands and marks it ended.
void StopVolumeNodeAnims(const CollisionVol_Z& volume);
/// Holds every listed material animation at its current time.
void PauseVolumeMaterialAnims(const CollisionVol_Z& volume);
