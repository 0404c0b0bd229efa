// The screen savers' random start. A daemon starts one saver per monitor in
// the same second, so the clock alone would show the same system on each:
// every saver process draws a system of its own.
#pragma once

// Seeds rand() from the clock in whole seconds mixed with the process's id.
void SeedSaverSystem();
