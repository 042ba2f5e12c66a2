// Loads the dialog characters at start-up (see characters.h).
#pragma once

#include "story/characters.h"
