// The outro slideshow that closes the game (see story.h).
#pragma once

#include "story/story.h"
