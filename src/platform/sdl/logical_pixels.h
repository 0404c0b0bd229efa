// How many of the screen's real pixels one of Wayland's logical pixels takes.
// On a scaled output (sway's `output * scale 2`) SDL gives every size in
// logical pixels, and a full-screen picture drawn at that size would be
// scaled up by the compositor: discs with edges in stairs. The layer works
// in real pixels, as a Win32 program sees the screen: the sizes it hands SDL
// are divided by this, those it has from SDL multiplied, and the window's
// buffers tell the compositor the scale.
//
// 1 on other drivers, on unscaled outputs, and at fractional scales, where
// the compositors of Debian 12 offer no way to show real pixels exactly.
#pragma once

int PixelsPerLogicalPixel();
