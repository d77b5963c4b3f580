#pragma once

/// Whether the caller runs on the thread that started the program (the one that ran the
/// static initialisers). Code that shares unlocked process-wide caches with the main loop asks
/// it before touching them.
bool OnMainThread();
