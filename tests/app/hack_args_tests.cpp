// The hack's arguments and $XSCREENSAVER_WINDOW, as XScreenSaver, its
// settings' preview, mate-screensaver and a user at a terminal give them.
#include <gtest/gtest.h>

#include <vector>

#include "app/hack_args.h"

namespace {

struct HackArgsCase {
    const char* name;
    std::vector<const char*> args;  // after the program's name
    const char* saverWindow;        // $XSCREENSAVER_WINDOW, or nullptr when unset
    HackTarget target;
    unsigned long windowId;
};

void PrintTo(const HackArgsCase& c, std::ostream* out) {
    *out << c.name;
}

class HackArgsTest : public testing::TestWithParam<HackArgsCase> {};

TEST_P(HackArgsTest, GivesWhereToDraw) {
    const HackArgsCase& c = GetParam();
    std::vector<const char*> argv = {"quorandel"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());

    const HackArgs result =
        ParseHackArgs(static_cast<int>(argv.size()), argv.data(), c.saverWindow);

    EXPECT_EQ(result.target, c.target) << result.error;
    EXPECT_EQ(result.windowId, c.windowId);
    if (c.target == HackTarget::Invalid) {
        EXPECT_FALSE(result.error.empty());
        EXPECT_EQ(result.error.find('\n'), std::string::npos) << "one line: " << result.error;
    }
}

constexpr auto kOwn = HackTarget::OwnWindow;
constexpr auto kForeign = HackTarget::ForeignWindow;
constexpr auto kRoot = HackTarget::RootWindow;
constexpr auto kInvalid = HackTarget::Invalid;
constexpr auto kHelp = HackTarget::Help;

INSTANTIATE_TEST_SUITE_P(
    Forms, HackArgsTest,
    testing::Values(
        HackArgsCase{"nothing_by_hand", {}, nullptr, kOwn, 0},
        HackArgsCase{"nothing_with_saver_window_set", {}, "0x400007", kOwn, 0},
        HackArgsCase{"root_saver_window_hex", {"--root"}, "0x400007", kForeign, 0x400007},
        HackArgsCase{"root_saver_window_upper_hex", {"--root"}, "0X40000A", kForeign, 0x40000A},
        HackArgsCase{"root_saver_window_decimal", {"-root"}, "4194311", kForeign, 4194311},
        HackArgsCase{"root_without_saver_window", {"--root"}, nullptr, kRoot, 0},
        HackArgsCase{"root_saver_window_in_blanks", {"--root"}, " \t0x400007 \n", kForeign,
                     0x400007},
        HackArgsCase{"root_saver_window_hex_leading_zeros", {"--root"}, "0x0040000A", kForeign,
                     0x40000A},
        HackArgsCase{"root_saver_window_leading_zero", {"--root"}, "010", kInvalid, 0},
        HackArgsCase{"root_saver_window_only_blanks", {"--root"}, "  ", kInvalid, 0},
        HackArgsCase{"root_saver_window_blank_inside", {"--root"}, "0x40 0007", kInvalid, 0},
        HackArgsCase{"window_id_hex", {"--window-id", "0x2a00003"}, nullptr, kForeign, 0x2a00003},
        HackArgsCase{"window_id_decimal_one_dash", {"-window-id", "44040195"}, nullptr, kForeign,
                     44040195},
        HackArgsCase{"window_id_largest", {"--window-id", "0xffffffff"}, nullptr, kForeign,
                     0xffffffffUL},
        HackArgsCase{"window_id_wins_over_root", {"--root", "--window-id", "0x600001"},
                     "0x400007", kForeign, 0x600001},
        HackArgsCase{"window_id_first_then_root", {"--window-id", "0x600001", "--root"},
                     "0x400007", kForeign, 0x600001},
        HackArgsCase{"window_id_missing", {"--window-id"}, nullptr, kInvalid, 0},
        HackArgsCase{"window_id_zero", {"--window-id", "0"}, nullptr, kInvalid, 0},
        HackArgsCase{"window_id_leading_zero", {"--window-id", "010"}, nullptr, kInvalid, 0},
        HackArgsCase{"window_id_in_blanks", {"--window-id", " 0x2a00003 "}, nullptr, kForeign,
                     0x2a00003},
        HackArgsCase{"window_id_negative_in_blanks", {"--window-id", " -5"}, nullptr, kInvalid,
                     0},
        HackArgsCase{"window_id_garbage", {"--window-id", "0x12zz"}, nullptr, kInvalid, 0},
        HackArgsCase{"window_id_bare_hex_prefix", {"--window-id", "0x"}, nullptr, kInvalid, 0},
        HackArgsCase{"window_id_negative", {"--window-id", "-5"}, nullptr, kInvalid, 0},
        HackArgsCase{"window_id_too_large", {"--window-id", "0x100000000"}, nullptr, kInvalid,
                     0},
        HackArgsCase{"window_id_empty", {"--window-id", ""}, nullptr, kInvalid, 0},
        HackArgsCase{"saver_window_garbage", {"--root"}, "window", kInvalid, 0},
        HackArgsCase{"saver_window_empty", {"--root"}, "", kInvalid, 0},
        HackArgsCase{"unknown_option", {"--speed", "3"}, nullptr, kInvalid, 0},
        HackArgsCase{"three_dashes", {"---root"}, nullptr, kInvalid, 0},
        HackArgsCase{"help", {"--help"}, nullptr, kHelp, 0},
        HackArgsCase{"help_one_dash_as_daemon_sets_window", {"-help"}, "0x400007", kHelp, 0},
        HackArgsCase{"help_after_root", {"--root", "--help"}, nullptr, kHelp, 0},
        HackArgsCase{"help_before_bad_argument", {"--help", "--speed"}, nullptr, kHelp, 0},
        HackArgsCase{"help_as_window_id", {"--window-id", "--help"}, nullptr, kInvalid, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
