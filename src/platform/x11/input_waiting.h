// Whether SDL's X connection has anything for its event pump. SDL's pump
// reads the connection several times a call even when nothing came, a few
// system calls every frame of a program that mostly waits for Escape; one
// look at the socket tells the same. The program's pause between frames is
// that look: it sleeps watching the socket, so a frame whose pause saw
// nothing come needs no look of its own.
#pragma once

struct X11Window;

// Pauses for `milliseconds`, the whole time whatever comes, watching the X
// connection of `window` (SDL's) meanwhile.
void X11PauseWatchingInput(const X11Window& window, unsigned milliseconds);

// True unless the connection of `window` has neither an event queued nor
// anything to read, by a look of its own or by what the last pause saw
// (once).
bool X11InputWaiting(const X11Window& window);
