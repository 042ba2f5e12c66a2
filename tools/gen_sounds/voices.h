// The characters' voices: for every speech line of the dialog script, a short
// wordless murmur of soft syllables in the speaker's own voice (voices.cpp).
#pragma once

#include <string>

namespace gs {

// Reads the dialog script under OUT_DIR ("Local/English/Txt/DialogsInput.txt")
// and writes one mono Ogg Vorbis clip per speech line to OUT_DIR/sfx/Chats/,
// named by the script's line number ("007.ogg" for line 7, "1234.ogg" for line
// 1234), then removes every other ".ogg" there, so that the folder holds the
// script's clips and nothing else. With a WAV folder, also writes each clip as
// WAV_DIR/Chats/<number>.wav. Without the script, writes and removes nothing
// and says so. Returns the number of problems, each one printed.
int WriteVoices(const std::string& outDir, const std::string& wavDir);

}  // namespace gs
