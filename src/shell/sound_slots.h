// The sound slots and their files. The title scene loads every one each time it starts; the stage-select,
// how-to and ending starts load their own music again. Slots 0 and 15 to 24 stay empty.
#pragma once
#include "shell/sound.h"

enum SoundSlot : int {
  SOUND_SHOT = 1,           // a shot placed or taken back
  SOUND_ROUND_READY = 2,    // the round's shots are all placed
  SOUND_PAUSE_CONFIRM = 3,  // a pause-menu item confirmed
  SOUND_LINE = 4,           // loaded, never played
  SOUND_BOM = 5,            // loaded, never played
  SOUND_BLOCK_BOUNCE = 6,   // a ball off a block, or deflected
  SOUND_WALL_BOUNCE = 7,    // a ball off a wall, or lost
  SOUND_BLOCK_BREAK = 8,    // a block breaks; the pause cursor moves
  SOUND_TURN = 9,           // the menu turns, the options cursor moves, the stage-select row changes
  SOUND_FLIP = 10,          // an option flips, the stage-select column changes
  SOUND_DECIDE = 11,        // a menu choice, the options' back item, a stage chosen
  SOUND_DOORS_OPEN = 12,    // the intro doors open
  SOUND_SIGN_SHAKE = 13,    // the door signs start to shake
  SOUND_TITLE_START = 14,   // START on the title
  MUSIC_TITLE = 25,
  MUSIC_MENU = 26,
  MUSIC_STAGE_SELECT = 27,
  MUSIC_HOWTO = 28,
  MUSIC_ENDING = 29,
  MUSIC_SPARE = 30,  // loaded, never played
  MUSIC_STAGE = 31,
};

struct SoundFile {
  int slot;
  const char* path;
  bool isMidi;  // music loops for ever; effects play once
};

// In load order.
inline constexpr SoundFile kSoundFiles[] = {
    {SOUND_SHOT, "wav/chg.wav", false},
    {SOUND_ROUND_READY, "wav/ok.wav", false},
    {SOUND_PAUSE_CONFIRM, "wav/shoot.wav", false},
    {SOUND_LINE, "wav/line.wav", false},
    {SOUND_BOM, "wav/bom.wav", false},
    {SOUND_BLOCK_BOUNCE, "wav/b_bund.wav", false},
    {SOUND_WALL_BOUNCE, "wav/w_bund.wav", false},
    {SOUND_BLOCK_BREAK, "wav/b_lost.wav", false},
    {SOUND_TURN, "wav/mecha06.wav", false},
    {SOUND_FLIP, "wav/cursor05.wav", false},
    {SOUND_DECIDE, "wav/shoot22.wav", false},
    {SOUND_DOORS_OPEN, "wav/open.wav", false},
    {SOUND_SIGN_SHAKE, "wav/close.wav", false},
    {SOUND_TITLE_START, "wav/pyoro62.wav", false},
    {MUSIC_TITLE, "mid/my.mid", true},
    {MUSIC_MENU, "mid/glow.mid", true},
    {MUSIC_STAGE_SELECT, "mid/fld.mid", true},
    {MUSIC_HOWTO, "mid/mist.mid", true},
    {MUSIC_ENDING, "mid/abyssal.mid", true},
    {MUSIC_SPARE, "mid/planet.mid", true},
    {MUSIC_STAGE, "mid/planet.mid", true},
};

// Loads the slot again from its file in the table above.
inline void ReloadSound(SoundSlot slot) {
  for (const SoundFile& s : kSoundFiles)
    if (s.slot == slot) LoadSound(s.slot, s.path, s.isMidi);
}
