// Background objects made only of particles: sparkling water, waterfalls,
// flowing water, fire places, star fields, glints and a fountain. Each owns
// a particle package of its own, emits into it on a timer while its
// background is drawn, and draws it with the background's fading.
#pragma once

#include <memory>
#include <string>

#include "citymap/backgrounds.h"

namespace citymap {

// The object for a particle kind keyword (upper case: WATERFIELD, WATERFALL,
// WATERFLOW, FIREPLACE, STARFIELD, SHINES, FOUNTAIN), or none for any other word.
std::shared_ptr<TBackgroundObject> CreateParticleKind(const std::string& keyword);

} // namespace citymap
