#pragma once

#include "game/agents/BaseSharingPlayAnimAgent_G.h"

// The six course marker classes; they differ only by their name and their shared player.
class CHECKPOINT_FLAG_LEFT : public SharingMarker<CHECKPOINT_FLAG_LEFT> {};
class CHECKPOINT_FLAG_RIGHT : public SharingMarker<CHECKPOINT_FLAG_RIGHT> {};
class CHECKPOINT_FLAG_LEFT02 : public SharingMarker<CHECKPOINT_FLAG_LEFT02> {};
class CHECKPOINT_FLAG_RIGHT02 : public SharingMarker<CHECKPOINT_FLAG_RIGHT02> {};
class DRAPEAU_SKIN : public SharingMarker<DRAPEAU_SKIN> {};
class FLOTTE_SPOTLIGHT : public SharingMarker<FLOTTE_SPOTLIGHT> {};
