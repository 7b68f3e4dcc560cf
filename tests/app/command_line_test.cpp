/*
 * Checks how program arguments become stored options, a refusal or the help text. Each case builds
 * an argument array headed by a program name, as main would receive it, and hands it to
 * ParseCommandLine. The result is read in one of two ways: as options when exitNow is false, or as
 * an exit code with its text in error or out. Refusals end with code 2 and help with code 0.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace hh {
namespace {

// Puts the program name in front because ParseCommandLine takes a whole argv, whose first entry is
// not an option. The tests then list just the arguments they are about.
CommandLine Parse(std::initializer_list<const char*> args) {
    std::vector<const char*> argv{"hitchhaul"};
    argv.insert(argv.end(), args.begin(), args.end());
    return ParseCommandLine(int(argv.size()), argv.data());
}

TEST(CommandLine, AcceptedValuesAreStored) {
    // Two values sit on the edge of their ranges: 1 is the lowest frame count and 14 the highest
    // mission.
    const CommandLine a = Parse({"--size", "1920x1080", "--max-fps", "144", "--data-dir", "/tmp/x", "--quality",
                                 "low", "--frames", "1", "--mission", "14"});
    // Stops the test if the line was refused, since the options would then prove nothing, and
    // prints the refusal.
    ASSERT_FALSE(a.exitNow) << a.error;
    EXPECT_EQ(a.options.width, 1920);
    EXPECT_EQ(a.options.height, 1080);
    EXPECT_EQ(a.options.maxFps, 144);
    EXPECT_EQ(a.options.dataDir, "/tmp/x");
    EXPECT_EQ(a.options.quality, "low");
    EXPECT_EQ(a.options.frames, 1);
    EXPECT_EQ(a.options.mission, 14);
    EXPECT_EQ(a.options.scene, "GamePlay");  // --mission alone opens the game

    // Playing all missions turns headless on without its being asked for, unlike the single
    // mission below.
    const CommandLine b = Parse({"--autopilot", "--all"});
    ASSERT_FALSE(b.exitNow) << b.error;
    EXPECT_TRUE(b.options.headless);
    EXPECT_TRUE(b.options.allMissions);

    // One mission without --headless is played in the window, for watching.
    const CommandLine c = Parse({"--autopilot", "--mission", "3"});
    ASSERT_FALSE(c.exitNow) << c.error;
    EXPECT_FALSE(c.options.headless);
    EXPECT_TRUE(c.options.autopilot);
    // The same single mission does run without a window once --headless is given as well.
    EXPECT_TRUE(Parse({"--headless", "--autopilot", "--mission", "3"}).options.headless);
}

// Every refusal is a usage error (exit 2) whose one line names the option and says
// what it accepts.
TEST(CommandLine, RefusedValuesNameTheOptionAndWhatItAccepts) {
    // mustSay is looked for as a part of the message, so a case can pin the whole sentence or just
    // its beginning.
    struct Case {
        std::vector<const char*> args;
        std::string mustSay;
    };
    // The numbers lie just outside a range (0 and 15), or are too large for a 32-bit int
    // (99999999999999). Others have forms that strtol would accept, at least in part: a leading
    // space, a plus sign, or digits followed by something else, as in 60.5. The later rows cover
    // options that contradict each other or lack a partner.
    const std::vector<Case> cases = {
        {{"--max-fps", "0"}, "--max-fps wants a whole number from 1 to 1000, not \"0\""},
        {{"--max-fps", "-5"}, "--max-fps wants a whole number from 1 to 1000"},
        {{"--max-fps", "60.5"}, "--max-fps wants a whole number"},
        {{"--frames", "0"}, "--frames wants a whole number from 1 to 100000"},
        {{"--frames", "99999999999999"}, "--frames wants a whole number"},
        {{"--mission", " 3"}, "--mission wants a whole number from 0 to 14, not \" 3\""},
        {{"--mission", "+3"}, "--mission wants a whole number"},
        {{"--mission", "15"}, "--mission wants a whole number from 0 to 14"},
        {{"--mission", ""}, "--mission wants a whole number"},
        {{"--size", "1280x720junk"}, "--size wants a size WxH in whole pixels"},
        {{"--size", "100x100"}, "--size wants a size WxH in whole pixels, from 320x240"},
        {{"--size", "x720"}, "--size wants a size WxH"},
        {{"--quality", "ultra"}, "--quality wants low, medium or high, not \"ultra\""},
        {{"--data-dir"}, "--data-dir needs a value: DIR"},
        {{"--data-dir", ""}, "--data-dir needs a value: DIR"},
        {{"--bogus"}, "unknown option --bogus"},
        {{"--autopilot", "--all", "--mission", "3"}, "--all plays every mission from 0; leave out --mission"},
        {{"--autopilot"}, "--autopilot needs --mission N"},
        {{"--all"}, "--all works only with --autopilot"},
        {{"--headless"}, "--headless needs"},
        {{"--demo", "--autopilot", "--all"}, "choose one of"},
        {{"--fullscreen", "--windowed"}, "choose one of --fullscreen and --windowed"},
        {{"--buy", "7"}, "--buy wants a whole number from 1 to 6, not \"7\""},
        {{"--select", "0"}, "--select wants a whole number from 1 to 6"},
        {{"--buy", "2", "--autopilot", "--all"}, "choose one of"},
        // An option where a value belongs: the value was forgotten, in either form.
        {{"--data-dir", "--headless"}, "--data-dir needs a value: DIR, not the option --headless"},
        {{"--data-dir=--headless"}, "--data-dir needs a value: DIR, not the option --headless"},
        {{"--mission", "--all"}, "--mission needs a value: N, not the option --all"},
        {{"--screenshot", "--frames", "3"}, "--screenshot needs a value: FILE"},
        {{"--mission="}, "--mission wants a whole number from 0 to 14, not \"\""},
        {{"--size=10x10"}, "--size wants a size WxH in whole pixels, from 320x240"},
        {{"--mute=yes"}, "--mute takes no value, not \"yes\""},
        {{"--bogus=3"}, "unknown option --bogus"},
        {{"-x"}, "unknown option -x"},
    };
    for (const Case& c : cases) {
        // Built by hand because Parse takes an initializer list, while a case holds its arguments
        // in a vector.
        std::vector<const char*> argv{"hitchhaul"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const CommandLine r = ParseCommandLine(int(argv.size()), argv.data());
        // Labels a failure with the first argument, since many cases run through the same checks.
        const std::string shown = c.args.empty() ? "" : c.args[0];
        EXPECT_TRUE(r.exitNow) << shown;
        EXPECT_EQ(r.exitCode, 2) << shown;
        EXPECT_NE(r.error.find(c.mustSay), std::string::npos) << "got: " << r.error;
        // With 0 as its start position rfind can match only at the very beginning, so this tests
        // for the program name as a prefix.
        EXPECT_EQ(r.error.rfind("hitchhaul: ", 0), 0u) << r.error;
        // The first newline must also be the last character, so the text is a single, ended line.
        // A message without any newline gives npos and fails.
        EXPECT_EQ(r.error.find('\n'), r.error.size() - 1) << "one line: " << r.error;
    }
}

// --name=value and --name value store the same; -h is --help; --verbose is a switch.
TEST(CommandLine, AValueMayBeAttachedWithAnEqualsSign) {
    // The directory value contains an equals sign of its own, to show that the rest of the
    // argument is kept whole.
    const CommandLine a = Parse({"--size=1920x1080", "--max-fps=144", "--data-dir=/tmp/x=y", "--quality=low",
                                 "--mission=14", "--frames=2", "--font=/f.ttf", "--assets=/a", "--verbose"});
    ASSERT_FALSE(a.exitNow) << a.error;
    EXPECT_EQ(a.options.width, 1920);
    EXPECT_EQ(a.options.height, 1080);
    EXPECT_EQ(a.options.maxFps, 144);
    EXPECT_EQ(a.options.dataDir, "/tmp/x=y") << "only the first = splits";
    EXPECT_EQ(a.options.quality, "low");
    EXPECT_EQ(a.options.mission, 14);
    EXPECT_EQ(a.options.frames, 2);
    EXPECT_EQ(a.options.font, "/f.ttf");
    EXPECT_EQ(a.options.assetsDir, "/a");
    EXPECT_TRUE(a.options.verbose);
    // Without the switch the option is off, so the true above came from --verbose.
    EXPECT_FALSE(Parse({}).options.verbose);
    // A path that only looks like an option is written as one.
    EXPECT_EQ(Parse({"--data-dir", "./--odd"}).options.dataDir, "./--odd");
    // A value with a single dash is stored as it stands, whereas --headless in this place is
    // refused as a forgotten value.
    EXPECT_EQ(Parse({"--data-dir", "-d"}).options.dataDir, "-d");

    // Help asked for is a success: code 0, with the text in out.
    const CommandLine h = Parse({"-h"});
    EXPECT_TRUE(h.exitNow);
    EXPECT_EQ(h.exitCode, 0);
    EXPECT_EQ(h.out, UsageText());
}

TEST(CommandLine, HelpListsEveryOptionAndExitsCleanly) {
    // Help wins over the unknown option after it, which alone would end with code 2, and it need
    // not come first.
    const CommandLine r = Parse({"--max-fps", "30", "--help", "--bogus"});
    EXPECT_TRUE(r.exitNow);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.error.empty());
    // Most names include the placeholder of their value, so the help must also show that a value
    // is expected.
    for (const char* name : {"--data-dir DIR", "--size WxH", "--max-fps N", "--quality PRESET", "--mission N",
                             "--version", "--windowed", "--assets DIR", "--autopilot", "--all", "-h, --help", "--verbose"})
        EXPECT_NE(r.out.find(name), std::string::npos) << name;
}

}  // namespace
}  // namespace hh
