// The game above the shell: the scene table the frame switch runs and the start-up step of play.
#include "shell/game_hooks.h"

#include "play/play_scenes.h"
#include "play/progress_file.h"
#include "scenes/scenes.h"
#include "shell/scene_codes.h"

namespace {

constexpr SceneEntry kSceneTable[] = {
    {SCENE_TITLE, InitTitleScene, RunTitleScene},
    {SCENE_STAGE, InitStageScene, RunStageScene},
    {SCENE_ENDING, InitEndingScene, RunEndingScene},
    {SCENE_LOGO, InitLogoScene, RunLogoScene},
    {SCENE_MOVIE, InitMovieScene, RunMovieScene},
    {SCENE_MENU, InitMenuScene, RunMenuScene},
    {SCENE_STAGE_SELECT, InitStageSelectScene, RunStageSelectScene},
    {SCENE_HOWTO, InitHowToScene, RunHowToScene},
    {SCENE_OPTIONS, InitOptionsScene, RunOptionsScene},
};

constexpr bool ScenesInCodeOrder() {
  for (unsigned i = 0; i < std::size(kSceneTable); ++i)
    if (kSceneTable[i].code != i * kSceneCodeStep) return false;
  return true;
}
static_assert(ScenesInCodeOrder(), "the switch finds a scene at its code / kSceneCodeStep");

}  // namespace

const std::span<const SceneEntry> kScenes = kSceneTable;

void InitGame() {
  // A progress write cut off in an earlier run leaves its temporary file behind.
  RemoveStaleProgressFiles();
}
