// What the SDL backend's files share: the native window, the window and input tables, the letterbox.
#pragma once
#include <SDL2/SDL.h>

#include "platform/backend.h"

// The game's native window, or null before it is made and after it is gone.
SDL_Window* SdlWindow();

const WindowBackend* SdlWindowBackend();
const InputBackend* SdlInputBackend();
const DeviceBackend* SdlDeviceBackend();

// Feeds a keyboard event to the action-mapped keyboard (called by the event pump).
void SdlInputKey(SDL_Scancode scancode, bool down, bool repeat);

// The largest rectangle of the 640x480 picture's aspect centred in an area of width x height (top-left origin).
SDL_Rect SdlLetterbox(int width, int height);
