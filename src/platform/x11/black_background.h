// What an X window of ours shows where none of the program's pixels are:
// black, as the program's own background is, never the server's default of
// whatever was on the screen there (a white desktop, say) when the window
// grows past the picture the program draws or the server repaints it.
#pragma once

struct SDL_Window;

// On X, gives the window a black background; elsewhere does nothing.
void GiveBlackBackground(SDL_Window* window);
