// Where quorandel.scr keeps its settings: per user, in the registry under
// HKEY_CURRENT_USER\Software\Quorandel, one DWORD each. Windows only.
#pragma once

#include "app/saver_settings.h"

// The key, under HKEY_CURRENT_USER.
inline constexpr wchar_t kSettingsKey[] = L"Software\\Quorandel";

// The kept settings: a missing key or value, one of another type than a
// DWORD, or one out of its range gives that setting's default.
SaverSettings ReadSaverSettings();

// Keeps the settings; false when the key could not be made or written.
bool WriteSaverSettings(const SaverSettings& settings);
