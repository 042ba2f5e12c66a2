// The intro slideshow that opens a new game (see story.h).
#pragma once

#include "story/story.h"
