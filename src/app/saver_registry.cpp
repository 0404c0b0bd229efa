/*
 * Moves the savers' settings between a SaverSettings value and four DWORDs under one per-user key.
 * Reading only judges whether each value is a DWORD and leaves ranges and defaults to
 * SettingsFromStored, so one bad value does not cost the others. Each call opens and closes the
 * key itself.
 */
#include "app/saver_registry.h"

#include "platform/win32.h"

namespace {

// The values' names under the key.
constexpr wchar_t kDelayName[] = L"Delay";
constexpr wchar_t kTrailName[] = L"Trail";
constexpr wchar_t kSizeName[] = L"Size";
constexpr wchar_t kShowFpsName[] = L"ShowFps";

// A DWORD value of the key, or nullopt when it is missing or of another type
// or size.
std::optional<std::uint32_t> ReadDword(HKEY key, const wchar_t* name) {
    DWORD type = 0;
    DWORD value = 0;
    // Goes in as the buffer's capacity and comes back as the bytes stored, which is why it is
    // compared again after the call.
    DWORD size = sizeof value;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value) {
        return std::nullopt;
    }
    return value;
}

bool WriteDword(HKEY key, const wchar_t* name, DWORD value) {
    return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                          sizeof value) == ERROR_SUCCESS;
}

}  // namespace

SaverSettings ReadSaverSettings() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        return SaverSettings{};
    }
    // The order must follow StoredSettings' members: all four have the same type, so a swap would
    // compile unnoticed.
    const StoredSettings stored = {ReadDword(key, kDelayName), ReadDword(key, kTrailName),
                                   ReadDword(key, kSizeName), ReadDword(key, kShowFpsName)};
    RegCloseKey(key);
    return SettingsFromStored(stored);
}

bool WriteSaverSettings(const SaverSettings& settings) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    // Stops at the first failure, and values already written stay, so false can leave new and old
    // settings mixed.
    const bool written =
        WriteDword(key, kDelayName, static_cast<DWORD>(settings.delayMicroseconds)) &&
        WriteDword(key, kTrailName, static_cast<DWORD>(settings.trail)) &&
        WriteDword(key, kSizeName, static_cast<DWORD>(settings.sizePercent)) &&
        WriteDword(key, kShowFpsName, settings.showFps ? 1 : 0);
    RegCloseKey(key);
    return written;
}
