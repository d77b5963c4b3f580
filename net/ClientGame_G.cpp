/*
 * Defines the destructor, which leaves all clean-up to the base class.
 */
#include "net/ClientGame_G.h"

ClientGame_G::~ClientGame_G() = default;
