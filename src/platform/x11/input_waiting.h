// Whether SDL's X connection has anything for its event pump. SDL's pump
// reads the connection several times a call even when nothing came, a few
// system calls every frame of a program that mostly waits for Escape; one
// look at the socket tells the same. The program's pause between frames is
// that look: it sleeps watching the socket, so a frame whose pause saw
// nothing come needs no look of its own.
#pragma once

struct SDL_Window;

// Pauses for `milliseconds`, the whole time whatever comes, watching SDL's X
// connection of `window` meanwhile. False, without pausing, where `window`
// is not on X.
bool X11PauseWatchingInput(SDL_Window* window, unsigned milliseconds);

// True unless `window` is on X and its connection has neither an event
// queued nor anything to read, by a look of its own or by what the last
// pause saw (once).
bool X11InputWaiting(SDL_Window* window);
