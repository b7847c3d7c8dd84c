// The game's records (game_record.h) as the tests compare them: their text form, and the sound records a
// test expects, named by the slot (the file is the one the game's table gives it).
//
//   EXPECT_EQ(fake::Sounds(), (std::vector<std::string>{Played(SOUND_DECIDE), StoppedAll(), Played(MUSIC_MENU)}));
#pragma once
#include <string>

#include "platform/headless/game_record.h"
#include "shell/sound_slots.h"

// "sound play-effect 7 wav/w_bund.wav", as pellox-headless --log prints it after the frame.
std::string RecordText(const GameRecord& record);
// The slot's effect or tune played: "sound play-effect 8 wav/b_lost.wav", "sound play-music 26 mid/glow.mid".
std::string Played(int slot);
// The same slot playing a file of the test's own: "sound play-music 25 good.mid".
std::string Played(int slot, const char* file);
// The slot's sound freed: "sound free 27 mid/fld.mid".
std::string Freed(int slot);
// The error box of a sound that does not load into the slot, in the game's Shift-JIS (ToUtf8 in
// headless_game.h for the records' UTF-8): "27 音ファイルのロードに失敗".
std::string SoundLoadFailed(int slot);
// Every sound silenced: "sound stop-all".
std::string StoppedAll();
// The file the game's sound table gives a slot; null for a slot it leaves empty.
const char* SlotFile(int slot);
