// What the SDL backend's files share: the native window, the window and input tables, the letterbox.
#pragma once
#include <SDL2/SDL.h>

#include "platform/backend.h"

// The game's native window, or null before it is made and after it is gone.
SDL_Window* SdlWindow();

// On: X protocol errors are counted instead of ending the program (Xlib's default). Off: lifts the trap and
// returns how many errors arrived while it was on. Does nothing under other video drivers.
int SdlTrapXErrors(bool on);

const WindowBackend* SdlWindowBackend();
const InputBackend* SdlInputBackend();
const DeviceBackend* SdlDeviceBackend();

// Makes a device of that kind for a window already in its mode (tests and benchmarks too). PELLOX_DEVICE
// ("gl33", "gl21" or "reference") forces one kind, software OpenGL included; otherwise OpenGL is declined
// where it is a software rasterizer.
const DeviceOps* SdlMakeDevice(DeviceKind kind, SDL_Window* window, bool windowed);
// Whether the window should be able to take OpenGL: an OpenGL kind is forced, or a GPU device node exists.
bool SdlWindowWantsOpenGl();
// Waits for the soundfont still loading in the background. SDL shows its boxes from a forked child, and a fork
// while another thread allocates can leave the child waiting for ever on an allocator lock (a sanitizer's one
// is not fork-safe); so no thread of ours is busy when a box is shown.
void SdlAudioSettle();
// SIGTERM, SIGINT and SIGHUP: caught from here on; while the game runs, the event pump turns one into a close
// of the window (SdlQuitSignalled), so the game shuts down as usual.
void SdlCatchQuitSignals();
bool SdlQuitSignalled();
// Around a message box, which blocks: a quit signal before or while it is open ends the game at once, by the
// signal, and takes the box with it.
void SdlBoxOpening();
void SdlBoxClosed();
// A box draws in a UTF-8 locale whatever the player's is: made ready in the game before the box opens, put in
// place in the process SDL forks to show it.
void SdlPrepareBoxLocale();
void SdlUseBoxLocale();
// The window is about to be destroyed: the device lets go of what lives in it.
void SdlDeviceWindowClosing(SDL_Window* window);

// What the last device made asked of the display: full screen asks to wait for the vertical retrace, the
// window to present at once; displaySyncs says whether the display agreed.
struct SdlPresentSync {
  bool askedRetrace = false;
  bool displaySyncs = false;
};
SdlPresentSync SdlLastPresentSync();

// Feeds a keyboard event to the action-mapped keyboard (called by the event pump).
void SdlInputKey(SDL_Scancode scancode, bool down, bool repeat);

// The largest rectangle of the 640x480 picture's aspect centred in an area of width x height (top-left origin).
SDL_Rect SdlLetterbox(int width, int height);
