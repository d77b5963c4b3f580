#pragma once

class HandleManager_Z;

/// Joins the world manager (its worlds) and the system data (its libraries and default
/// resources) to the handle check, and the system data to Minimize; each reads its gData slot
/// when the check runs, so a manager made later still takes part.
void RegisterWorldAndLibraryMarkers(HandleManager_Z& handles);
