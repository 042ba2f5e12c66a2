#include "citymap/bgparticles.h"

namespace citymap {

std::shared_ptr<TBackgroundObject> CreateParticleKind(const std::string&) { return nullptr; }

} // namespace citymap
