// The hack's arguments and $XSCREENSAVER_WINDOW, as XScreenSaver, its
// settings' preview, mate-screensaver and a user at a terminal give them.
#include <gtest/gtest.h>

#include <vector>

#include "app/hack_args.h"

namespace {

// One command line with its environment and what must come of it. The window id is checked for
// every target, so rows that end in anything but a foreign window expect it to be 0.
struct HackArgsCase {
    // Becomes part of the test's name through the lambda at the table's end, so it may hold only
    // letters, digits and underscores and must differ from the other rows' names.
    const char* name;
    std::vector<const char*> args;  // after the program's name
    const char* saverWindow;        // $XSCREENSAVER_WINDOW, or nullptr when unset
    HackTarget target;
    unsigned long windowId;
};

// googletest finds this by the argument's type, so it must stay in the namespace of HackArgsCase.
// Without it a failure would show the struct as raw bytes.
void PrintTo(const HackArgsCase& c, std::ostream* out) {
    *out << c.name;
}

class HackArgsTest : public testing::TestWithParam<HackArgsCase> {};

TEST_P(HackArgsTest, GivesWhereToDraw) {
    const HackArgsCase& c = GetParam();
    // Unlike the argv of main, this one has no null pointer after its last word, so the parser has
    // only the count to stop at. A row such as window_id_missing thus needs it to compare with the
    // count before it takes an option's value.
    std::vector<const char*> argv = {"quorandel"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());

    const HackArgs result =
        ParseHackArgs(static_cast<int>(argv.size()), argv.data(), c.saverWindow);

    EXPECT_EQ(result.target, c.target) << result.error;
    EXPECT_EQ(result.windowId, c.windowId);
    // A refusal must come with a reason that fits on one line; for the other targets the error
    // text is not checked, only printed when the target is wrong.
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

// The saver's window counts only with the root option: unset it gives the root window, but set and
// empty it is an error. An explicit window id wins in either order. Ids may be decimal or hex,
// with blanks around them: 4194311 and 0x400007 are the same window. 010 is refused, being 8 in
// octal and 10 in decimal, while zeros after 0x are fine. 0x100000000 must fail by a range check,
// since a 64-bit unsigned long would hold it. Help wins over a bad word behind it, yet is no value
// for an id.
INSTANTIATE_TEST_SUITE_P(
    Forms, HackArgsTest,
    testing::Values(
        HackArgsCase{"nothing_by_hand", {}, nullptr, kOwn, 0},
        HackArgsCase{"nothing_with_saver_window_set", {}, "0x400007", kOwn, 0},
        HackArgsCase{"root_saver_window_hex", {"--root"}, "0x400007", kForeign, 0x400007},
        HackArgsCase{"root_saver_window_upper_hex", {"--root"}, "0X40000A", kForeign, 0x40000A},
        HackArgsCase{"root_saver_window_decimal", {"-root"}, "4194311", kForeign, 4194311},
        HackArgsCase{"root_without_saver_window", {"--root"}, nullptr, kRoot, 0},
        HackArgsCase{
            "root_saver_window_in_blanks", {"--root"}, " \t0x400007 \n", kForeign, 0x400007},
        HackArgsCase{
            "root_saver_window_hex_leading_zeros", {"--root"}, "0x0040000A", kForeign, 0x40000A},
        HackArgsCase{"root_saver_window_leading_zero", {"--root"}, "010", kInvalid, 0},
        HackArgsCase{"root_saver_window_only_blanks", {"--root"}, "  ", kInvalid, 0},
        HackArgsCase{"root_saver_window_blank_inside", {"--root"}, "0x40 0007", kInvalid, 0},
        HackArgsCase{"window_id_hex", {"--window-id", "0x2a00003"}, nullptr, kForeign, 0x2a00003},
        HackArgsCase{
            "window_id_decimal_one_dash", {"-window-id", "44040195"}, nullptr, kForeign, 44040195},
        HackArgsCase{
            "window_id_largest", {"--window-id", "0xffffffff"}, nullptr, kForeign, 0xffffffffUL},
        HackArgsCase{"window_id_wins_over_root",
                     {"--root", "--window-id", "0x600001"},
                     "0x400007",
                     kForeign,
                     0x600001},
        HackArgsCase{"window_id_first_then_root",
                     {"--window-id", "0x600001", "--root"},
                     "0x400007",
                     kForeign,
                     0x600001},
        HackArgsCase{"window_id_missing", {"--window-id"}, nullptr, kInvalid, 0},
        HackArgsCase{"window_id_zero", {"--window-id", "0"}, nullptr, kInvalid, 0},
        HackArgsCase{"window_id_leading_zero", {"--window-id", "010"}, nullptr, kInvalid, 0},
        HackArgsCase{
            "window_id_in_blanks", {"--window-id", " 0x2a00003 "}, nullptr, kForeign, 0x2a00003},
        HackArgsCase{"window_id_negative_in_blanks", {"--window-id", " -5"}, nullptr, kInvalid, 0},
        HackArgsCase{"window_id_garbage", {"--window-id", "0x12zz"}, nullptr, kInvalid, 0},
        HackArgsCase{"window_id_bare_hex_prefix", {"--window-id", "0x"}, nullptr, kInvalid, 0},
        HackArgsCase{"window_id_negative", {"--window-id", "-5"}, nullptr, kInvalid, 0},
        HackArgsCase{"window_id_too_large", {"--window-id", "0x100000000"}, nullptr, kInvalid, 0},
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

// The settings, as xscreensaver-settings writes them into the programs line
// (each option with its value as a separate word), and as a user may mistype
// them.
struct SettingsCase {
    const char* name;
    std::vector<const char*> args;
    // When false, the row's settings are not looked at, since the test returns after checking the
    // error; such rows leave them as {}.
    bool valid;
    SaverSettings settings;  // for a valid line
};

void PrintTo(const SettingsCase& c, std::ostream* out) {
    *out << c.name;
}

class HackSettingsTest : public testing::TestWithParam<SettingsCase> {};

TEST_P(HackSettingsTest, GivesTheSettingsOrOneLineWhyNot) {
    const SettingsCase& c = GetParam();
    // Each row follows a root option that is good by itself, with a good saver window, so a
    // refusal can come only from the row's own words, and a valid row must still give window
    // 0x400007.
    std::vector<const char*> argv = {"quorandel", "--root"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());

    const HackArgs result = ParseHackArgs(static_cast<int>(argv.size()), argv.data(), "0x400007");

    if (!c.valid) {
        ASSERT_EQ(result.target, HackTarget::Invalid);
        EXPECT_FALSE(result.error.empty());
        EXPECT_EQ(result.error.find('\n'), std::string::npos) << "one line: " << result.error;
        return;
    }
    // Stops here on a refusal, as the settings of a refused line say nothing; the error printed
    // tells why the line was not taken.
    ASSERT_EQ(result.target, HackTarget::ForeignWindow) << result.error;
    EXPECT_EQ(result.windowId, 0x400007u);
    EXPECT_EQ(result.settings.delayMicroseconds, c.settings.delayMicroseconds);
    EXPECT_EQ(result.settings.trail, c.settings.trail);
    EXPECT_EQ(result.settings.sizePercent, c.settings.sizePercent);
    EXPECT_EQ(result.settings.showFps, c.settings.showFps);
}

// The braces fill the members by position, so the arguments must keep the order in which
// SaverSettings declares them.
SaverSettings With(int delay, int trail, int size, bool fps) {
    return SaverSettings{delay, trail, size, fps};
}

// An option not given keeps its default: 10000, 1, 100 and no frame rate. The ranges are tested at
// their ends and one step beyond: delay 0 to 100000, trail 1 to 8, size 100 to 400. Numbers are
// read more strictly than window ids in one way, as blanks are refused, and more loosely in
// another, as 007 is 7. The delay of twenty nines does not fit in 64 bits and must be refused, not
// wrapped into the range. Of a repeated option the last value counts.
INSTANTIATE_TEST_SUITE_P(
    Forms, HackSettingsTest,
    testing::Values(
        SettingsCase{"none_gives_the_programs", {}, true, With(10000, 1, 100, false)},
        SettingsCase{"all_as_the_settings_write_them",
                     {"--delay", "20000", "--trail", "5", "--size", "250", "--fps"},
                     true,
                     With(20000, 5, 250, true)},
        SettingsCase{"one_dash",
                     {"-delay", "0", "-trail", "8", "-size", "400", "-fps"},
                     true,
                     With(0, 8, 400, true)},
        SettingsCase{"least_values",
                     {"--delay", "0", "--trail", "1", "--size", "100"},
                     true,
                     With(0, 1, 100, false)},
        SettingsCase{"largest_delay", {"--delay", "100000"}, true, With(100000, 1, 100, false)},
        SettingsCase{"last_one_counts",
                     {"--size", "300", "--size", "150"},
                     true,
                     With(10000, 1, 150, false)},
        SettingsCase{"leading_zeros", {"--trail", "007"}, true, With(10000, 7, 100, false)},
        SettingsCase{"fps_before_root", {"--fps"}, true, With(10000, 1, 100, true)},
        SettingsCase{"delay_too_large", {"--delay", "100001"}, false, {}},
        SettingsCase{"delay_negative", {"--delay", "-1"}, false, {}},
        SettingsCase{"delay_missing", {"--delay"}, false, {}},
        SettingsCase{"delay_not_a_number", {"--delay", "fast"}, false, {}},
        SettingsCase{"delay_with_unit", {"--delay", "10ms"}, false, {}},
        SettingsCase{"delay_huge", {"--delay", "99999999999999999999"}, false, {}},
        SettingsCase{"delay_empty", {"--delay", ""}, false, {}},
        SettingsCase{"delay_in_blanks", {"--delay", " 100"}, false, {}},
        SettingsCase{"trail_zero", {"--trail", "0"}, false, {}},
        SettingsCase{"trail_too_long", {"--trail", "9"}, false, {}},
        SettingsCase{"trail_fraction", {"--trail", "2.5"}, false, {}},
        SettingsCase{"trail_missing", {"--trail"}, false, {}},
        SettingsCase{"size_too_small", {"--size", "99"}, false, {}},
        SettingsCase{"size_too_large", {"--size", "401"}, false, {}},
        SettingsCase{"size_signed", {"--size", "+200"}, false, {}},
        SettingsCase{"size_missing", {"--size"}, false, {}},
        SettingsCase{"fps_with_a_value_is_a_stray_word", {"--fps", "1"}, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The settings' arithmetic: the program's pace and fade at the defaults.
TEST(SaverSettings, DefaultsAreTheProgramsAndTheLongerTrailsFadeLess) {
    const SaverSettings defaults;
    EXPECT_EQ(PauseMilliseconds(defaults), 10u);
    EXPECT_EQ(FadeAlpha(defaults), 35);
    EXPECT_EQ(DiscScale(defaults), 1.0);
    // One above the largest alpha, 255, so the first comparison holds for whatever fade the
    // shortest trail has.
    int previous = 256;
    for (int trail = kMinTrail; trail <= kMaxTrail; ++trail) {
        const int alpha = FadeAlpha(SaverSettings{10000, trail, 100, false});
        EXPECT_LT(alpha, previous) << "trail " << trail;
        // An alpha of 0 would never fade a trail, and RoundedFloorLevel and HighestFixedLevel
        // divide by it.
        EXPECT_GE(alpha, 1) << "trail " << trail;
        previous = alpha;
    }
    EXPECT_EQ(PauseMilliseconds(SaverSettings{0, 1, 100, false}), 0u);
    // A part of a millisecond is not rounded up: 1499 microseconds give 1, not 2. Rounding to
    // nearest would pass here too.
    EXPECT_EQ(PauseMilliseconds(SaverSettings{1499, 1, 100, false}), 1u);
    EXPECT_EQ(PauseMilliseconds(SaverSettings{100000, 1, 100, false}), 100u);
    // Exact comparison works because 2.5, like 1.0 above, has an exact binary form.
    EXPECT_EQ(DiscScale(SaverSettings{10000, 1, 250, false}), 2.5);
}

// What Windows keeps per user: each value on its own, missing or out of its
// range, gives its default, never the others'.
TEST(SaverSettings, KeptValuesOutOfRangeOrMissingGiveEachItsDefault) {
    const SaverSettings defaults;
    // With nothing stored, all four values fall back at once; the next two checks take the ends of
    // the ranges, which must be kept as they are.
    EXPECT_EQ(SettingsFromStored({}), defaults);
    EXPECT_EQ(SettingsFromStored({0u, 8u, 400u, 1u}), (SaverSettings{0, 8, 400, true}));
    EXPECT_EQ(SettingsFromStored({100000u, 1u, 100u, 0u}), (SaverSettings{100000, 1, 100, false}));
    // Most rows spoil one value and give the others values unlike their defaults, so a fallback
    // that reached too far would show: 100001 becomes 10000 while 3, 200 and true stay. A size of
    // 401 gives 100, not 400, so a bad value is replaced and not clamped. 0xFFFFFFFF would be -1
    // as a 32-bit int and slip past a check of the upper limit alone. The last switch takes only 0
    // or 1: a 2 gives the default, false, not true.
    const struct {
        StoredSettings stored;
        SaverSettings expected;
    } cases[] = {
        {{100001u, 3u, 200u, 1u}, {10000, 3, 200, true}},
        {{0xFFFFFFFFu, 3u, 200u, 1u}, {10000, 3, 200, true}},
        {{20000u, 0u, 200u, 1u}, {20000, 1, 200, true}},
        {{20000u, 9u, 200u, 1u}, {20000, 1, 200, true}},
        {{20000u, 3u, 99u, 1u}, {20000, 3, 100, true}},
        {{20000u, 3u, 401u, 0u}, {20000, 3, 100, false}},
        {{20000u, 3u, 200u, 2u}, {20000, 3, 200, false}},
        {{std::nullopt, 3u, std::nullopt, 1u}, {10000, 3, 100, true}},
    };
    for (const auto& c : cases) {
        // The rows have no names, so the expected values are printed to help find the one that
        // failed.
        EXPECT_EQ(SettingsFromStored(c.stored), c.expected)
            << c.expected.delayMicroseconds << " " << c.expected.trail << " "
            << c.expected.sizePercent << " " << c.expected.showFps;
    }
}

}  // namespace
