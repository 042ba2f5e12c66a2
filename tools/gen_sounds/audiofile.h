// Writing the pack's sound files: Ogg Vorbis for the game, WAV for listening.
// Both are byte-for-byte repeatable: the same samples give the same file.
#pragma once

#include <string>

#include "synth.h"

namespace gs {

// Writes an Ogg Vorbis file (stereo, 44.1 kHz, VBR at `quality` -0.1..1, fixed
// stream serial). Returns false on failure.
bool WriteOgg(const std::string& path, const Buffer& buf, float quality, const std::string& title);
// The same for any number of channels of equal length (one vector each) at
// any rate: the voices are mono at a lower rate.
bool WriteOggChannels(const std::string& path, const std::vector<const std::vector<float>*>& channels, int rate,
                      float quality, const std::string& title);

// Writes a 16-bit stereo WAV file of the same samples (clamped to full scale,
// rounded). Returns false on failure.
bool WriteWav(const std::string& path, const Buffer& buf);

}  // namespace gs
