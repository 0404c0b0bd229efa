// Whether SDL's X connection has anything for its event pump. SDL's pump
// reads the connection several times a call even when nothing came, a few
// system calls every frame of a program that mostly waits for Escape; one
// look at the socket tells the same.
#pragma once

struct SDL_Window;

// True unless `window` is on X and its connection has neither an event
// queued nor anything to read.
bool X11InputWaiting(SDL_Window* window);
