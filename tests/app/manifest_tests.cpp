// What quorandel.exe and quorandel.scr tell Windows about themselves as it
// starts them, read back from their files as Windows reads it: the manifest
// resource. Both must draw at the monitor's own pixels (on a desktop scaled
// to 125-200 %, a program that does not say so gets a smaller screen and a
// stretched, blurred window) and run with the rights of whoever starts them.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32.h"

namespace {

// The text of the file's manifest, or "" where it has none.
std::string ManifestOf(const wchar_t* path) {
    HMODULE module = LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr) {
        return "";
    }
    std::string text;
    if (HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST)) {
        const char* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
        text.assign(bytes, SizeofResource(module, found));
    }
    FreeLibrary(module);
    return text;
}

// The text between <element ...> and </element>, or "" where it is not there.
std::string ElementText(const std::string& xml, const std::string& element) {
    const std::size_t open = xml.find("<" + element + " ");
    const std::size_t start = open == std::string::npos ? open : xml.find('>', open);
    const std::size_t end = xml.find("</" + element + ">");
    if (start == std::string::npos || end == std::string::npos || end < start) {
        return "";
    }
    return xml.substr(start + 1, end - start - 1);
}

class Manifest : public testing::TestWithParam<const wchar_t*> {};

TEST_P(Manifest, DeclaresPerMonitorDpiAwarenessAndNoElevation) {
    const std::string manifest = ManifestOf(GetParam());
    ASSERT_FALSE(manifest.empty()) << "no manifest resource";

    // Windows 10 1607 and later read dpiAwareness, earlier ones dpiAware.
    EXPECT_EQ(ElementText(manifest, "dpiAwareness"), "PerMonitorV2, PerMonitor");
    EXPECT_EQ(ElementText(manifest, "dpiAware"), "true/pm");
    EXPECT_NE(manifest.find("http://schemas.microsoft.com/SMI/2016/WindowsSettings"),
              std::string::npos);
    EXPECT_NE(manifest.find("http://schemas.microsoft.com/SMI/2005/WindowsSettings"),
              std::string::npos);
    EXPECT_NE(manifest.find(R"(<requestedExecutionLevel level="asInvoker" uiAccess="false"/>)"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Program, Manifest, testing::Values(QUORANDEL_EXE, QUORANDEL_SCR),
                         [](const auto& info) { return info.index == 0 ? "exe" : "scr"; });

}  // namespace
