// The command line of a Windows screen saver, every form Windows and the
// programs around it use, and what is not one of them.
#include <gtest/gtest.h>

#include "app/saver_args.h"

namespace {

// Each row pairs a command line with the mode and window number that ParseSaverArgs must return
// for it, and the parameterised test runs once per row, under the row's name. Full screen and
// preview are given only for an exact form; the other rows, malformed ones included, expect the
// settings. A separate test passes a null pointer.
struct SaverArgsCase {
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    const char* commandLine;
    SaverMode mode;
    // Zero where the command line gives no usable window.
    std::uint32_t window;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SaverArgsCase; without it a failure would dump the row's raw bytes.
void PrintTo(const SaverArgsCase& c, std::ostream* out) {
    *out << c.name;
}

class SaverArgsTest : public testing::TestWithParam<SaverArgsCase> {};

TEST_P(SaverArgsTest, GivesTheFormAndItsWindow) {
    const SaverArgsCase& c = GetParam();

    const SaverArgs args = ParseSaverArgs(c.commandLine);

    // The quotes make an empty or space-padded command line visible in the failure message.
    EXPECT_EQ(args.mode, c.mode) << "\"" << c.commandLine << "\"";
    EXPECT_EQ(args.window, c.window) << "\"" << c.commandLine << "\"";
}

constexpr auto kFull = SaverMode::FullScreen;
constexpr auto kPreview = SaverMode::Preview;
constexpr auto kSettings = SaverMode::Settings;

// The number must fit 32 bits: 4294967295 is kept, while 4294967296 is refused, not wrapped round
// to 0. A preview with no usable window falls back to the settings with window 0, whereas a bad
// owner after /c loses only the number.
INSTANTIATE_TEST_SUITE_P(
    Forms, SaverArgsTest,
    testing::Values(SaverArgsCase{"full_slash_lower", "/s", kFull, 0},
                    SaverArgsCase{"full_slash_upper", "/S", kFull, 0},
                    SaverArgsCase{"full_dash", "-s", kFull, 0},
                    SaverArgsCase{"full_spaces_around", "  /s  ", kFull, 0},
                    SaverArgsCase{"preview_space", "/p 1234", kPreview, 1234},
                    SaverArgsCase{"preview_colon", "/p:1234", kPreview, 1234},
                    SaverArgsCase{"preview_upper_dash", "-P 66", kPreview, 66},
                    SaverArgsCase{"preview_many_spaces", "/p    7  ", kPreview, 7},
                    SaverArgsCase{"preview_largest_handle", "/p 4294967295", kPreview, 4294967295u},
                    SaverArgsCase{"preview_handle_too_large", "/p 4294967296", kSettings, 0},
                    SaverArgsCase{"preview_without_window", "/p", kSettings, 0},
                    SaverArgsCase{"preview_colon_without_window", "/p:", kSettings, 0},
                    SaverArgsCase{"preview_window_zero", "/p 0", kSettings, 0},
                    SaverArgsCase{"preview_hex_window", "/p 0x1F", kSettings, 0},
                    SaverArgsCase{"preview_negative_window", "/p -5", kSettings, 0},
                    SaverArgsCase{"preview_trailing_garbage", "/p 12ab", kSettings, 0},
                    SaverArgsCase{"preview_letter_glued_to_number", "/p12", kSettings, 0},
                    SaverArgsCase{"settings_no_argument", "", kSettings, 0},
                    SaverArgsCase{"settings_only_spaces", "   ", kSettings, 0},
                    SaverArgsCase{"settings_slash_lower", "/c", kSettings, 0},
                    SaverArgsCase{"settings_upper", "/C", kSettings, 0},
                    SaverArgsCase{"settings_colon_owner", "/c:5678", kSettings, 5678},
                    SaverArgsCase{"settings_space_owner", "-c 5678", kSettings, 5678},
                    SaverArgsCase{"settings_bad_owner", "/c:xyz", kSettings, 0},
                    SaverArgsCase{"password_change", "/a 1234", kSettings, 0},
                    SaverArgsCase{"lone_slash", "/", kSettings, 0},
                    SaverArgsCase{"word", "hello", kSettings, 0},
                    SaverArgsCase{"full_with_letters_after", "/save", kSettings, 0},
                    SaverArgsCase{"full_with_number_after", "/s 12", kSettings, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Null is a separate case from the table's empty string, as reading even its first character would
// be invalid.
TEST(SaverArgs, NoCommandLineAtAllIsTheSettings) {
    const SaverArgs args = ParseSaverArgs(nullptr);

    EXPECT_EQ(args.mode, SaverMode::Settings);
    EXPECT_EQ(args.window, 0u);
}

}  // namespace
