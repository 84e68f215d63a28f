/*
 * Checks the command-line parser on its own, without starting a game. Each test hands a list of
 * words to ParseCommandLine and looks at the result: the parsed options, an error text that is
 * empty on success, and the arguments split off for the profile tool. Refusals stand in tables
 * that pair the words with a fragment of the expected message, so the text around a fragment may
 * change while the fragment has to stay. The tests share no state and need no order.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/ShowState.h"

using app::ParseCommandLine;
using app::Usage;

TEST(CommandLine, FpsSetsTheVirtualClockWhereThereIsOne) {
    EXPECT_FALSE(ParseCommandLine({"--headless"}).options.fps.has_value());
    // Each row brings one of the three options that give --fps a meaning: --headless, --frames or
    // --screenshot. In the second row --fps comes before the option it depends on, so it cannot be
    // refused at the moment it is read.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--headless", "--fps", "15"},
                                               {"--fps=15", "--frames", "9"},
                                               {"--screenshot", "a.png", "--fps", "15"}}) {
        auto r = ParseCommandLine(args);
        ASSERT_EQ(r.error, "") << args[0];
        EXPECT_EQ(r.options.fps, 15) << args[0];
    }
    // 3 and 1000 are the two ends of the accepted range; 2 and 1001 are refused in the table of
    // bad input.
    EXPECT_EQ(ParseCommandLine({"--headless", "--fps", "3"}).options.fps, 3);
    EXPECT_EQ(ParseCommandLine({"--headless", "--fps", "1000"}).options.fps, 1000);
}

TEST(CommandLine, AcceptsEveryFlagInBothSpellings) {
    // Of the flags with a value, --seed is joined to it by an equals sign, while --frames and
    // --data-dir take the following word.
    auto r = ParseCommandLine(
        {"--headless", "--frames", "120", "--seed=7", "--data-dir", "/tmp/x", "--offline", "--no-ads"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.offline);
    EXPECT_TRUE(r.options.noAds);
    // A switch that was not given stays off, so the true above comes from the argument and not
    // from a default.
    EXPECT_FALSE(ParseCommandLine({}).options.offline);
    EXPECT_TRUE(r.options.headless);
    // These options are optionals, and dereferencing an empty one is undefined; the ASSERT on the
    // error ends the test first when parsing failed.
    EXPECT_EQ(*r.options.frames, 120);
    EXPECT_EQ(*r.options.seed, 7u);
    EXPECT_EQ(*r.options.dataDir, "/tmp/x");
    EXPECT_TRUE(ParseCommandLine({"--help"}).options.help);
    EXPECT_TRUE(ParseCommandLine({"--version"}).options.version);
    EXPECT_FALSE(r.options.version);
    EXPECT_EQ(ParseCommandLine({"--show=help-3", "--screenshot", "a.png"}).options.show, "help-3");
    // Every name --show takes is in the help, so a player can find them.
    for (const std::string& name : app::ShowState::Names())
        EXPECT_NE(Usage().find(" " + name), std::string::npos) << name;
}

TEST(CommandLine, RejectsBadInputWithAMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    };
    // Where a value is wrong, the fragment is that value in quotes: --frames ten must bring a
    // message with 'ten' in it, so the player sees which word was refused. A switch that takes no
    // value does not accept one either, so --headless=yes counts as an unknown option. For two
    // options that exclude each other, the fragment names the one that --replay or --show cannot
    // stand beside.
    for (const Case& c : std::vector<Case>{
             {{"--fast"}, "unknown option '--fast'"},
             {{"--frames"}, "--frames needs"},
             {{"--frames", "ten"}, "'ten'"},
             {{"--frames", "0"}, "positive"},
             {{"--frames", "-5"}, "'-5'"},
             {{"--seed", "1x"}, "'1x'"},
             {{"--data-dir="}, "must not be empty"},
             {{"--headless=yes"}, "unknown option"},
             {{"--offline=1"}, "unknown option"},
             {{"--version=2"}, "unknown option"},
             {{"stray"}, "unknown option 'stray'"},
             {{"--autoplay=reckless"}, "neither careful nor careless"},
             {{"--record"}, "--record needs a file name"},
             {{"--replay="}, "--replay needs a file name"},
             {{"--replay", "r", "--autoplay"}, "cannot be used with --autoplay"},
             {{"--replay", "r", "--seed", "3"}, "cannot be used with --seed"},
             {{"--record", "a", "--replay", "r"}, "cannot be used with --record"},
             {{"--headless", "--fps"}, "--fps needs"},
             {{"--headless", "--fps", "2"}, "'2' is not a whole number of frames a second from 3 to 1000"},
             {{"--headless", "--fps", "1001"}, "'1001'"},
             {{"--headless", "--fps=0"}, "'0'"},
             {{"--headless", "--fps", "-30"}, "'-30'"},
             {{"--headless", "--fps", "29.97"}, "'29.97'"},
             {{"--fps", "30"}, "needs --headless, --frames or --screenshot"},
             {{"--replay", "r", "--fps", "30"}, "cannot be used with --fps"},
             {{"--fps", "30", "profile", "show"}, "only --data-dir"},
             {{"--lang"}, "--lang needs ko, en or ja"},
             {{"--lang", "fr"}, "'fr' is none of ko, en and ja"},
             {{"--lang=EN"}, "'EN'"},
             {{"--replay", "r", "--lang", "ja"}, "cannot be used with --lang"},
             {{"--lang", "ja", "profile", "show"}, "only --data-dir"},
             {{"--show"}, "--show needs the name"},
             {{"--show", "lobbby"}, "'lobbby' is no window or stage it knows"},
             {{"--show", "lobby", "--autoplay"}, "cannot be used with --autoplay"},
             {{"--show", "lobby", "--replay", "r"}, "cannot be used with --replay"},
             {{"--show", "lobby", "--record", "r"}, "cannot be used with --record"},
             {{"--show", "shop", "profile", "show"}, "only --data-dir"}}) {
        auto r = ParseCommandLine(c.args);
        // An accepted row leaves the error empty, the search then finds nothing, and the row fails
        // here too.
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << c.args[0] << ": " << r.error;
    }
}

// The style after --autoplay is optional: a following word that is no style stays an argument of its own.
TEST(CommandLine, AutoplayTakesAnOptionalStyle) {
    struct Case {
        std::vector<std::string> args;
        const char* style;
    };
    // Without a style --autoplay means careful. In the fourth row the next word is --headless,
    // which is no style, so it is left to be read as an option. The fifth row uses up careful as
    // the style and must still read --frames 5 after it.
    for (const Case& c : std::vector<Case>{{{"--autoplay"}, "careful"},
                                           {{"--autoplay", "careless"}, "careless"},
                                           {{"--autoplay=careless"}, "careless"},
                                           {{"--autoplay", "--headless"}, "careful"},
                                           {{"--autoplay", "careful", "--frames", "5"}, "careful"}}) {
        auto r = ParseCommandLine(c.args);
        ASSERT_EQ(r.error, "") << c.args.size();
        ASSERT_TRUE(r.options.autoplay.has_value());
        EXPECT_EQ(*r.options.autoplay, c.style);
    }
    EXPECT_FALSE(ParseCommandLine({"--headless"}).options.autoplay.has_value());
    // The word after --autoplay is no style, so it is judged alone and refused as an option. With
    // an equals sign the value belongs to the flag, and --autoplay=reckless is refused for its
    // style instead.
    EXPECT_NE(ParseCommandLine({"--autoplay", "stray"}).error.find("unknown option 'stray'"),
              std::string::npos);
}

TEST(CommandLine, WindowFlags) {
    auto r =
        ParseCommandLine({"--window", "800x600", "--fullscreen", "--screenshot=shot.png", "--frames", "5"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.window, (std::pair{800, 600}));
    EXPECT_TRUE(r.options.fullscreen);
    EXPECT_EQ(r.options.screenshot, "shot.png");
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    };
    // A size needs two positive numbers around the x: 800 lacks the height, x600 the width, and
    // 0x600 has a width of zero. There is an upper limit as well, which 99999 exceeds. In the last
    // row each option is fine alone; it is the pair that is refused, with a message that names the
    // video driver to use instead.
    for (const Case& c :
         std::vector<Case>{{{"--window"}, "--window needs"},
                           {{"--window", "800"}, "'800'"},
                           {{"--window", "0x600"}, "'0x600'"},
                           {{"--window", "800x-1"}, "'800x-1'"},
                           {{"--window", "x600"}, "'x600'"},
                           {{"--window", "99999x600"}, "'99999x600'"},
                           {{"--screenshot"}, "--screenshot needs"},
                           {{"--fullscreen=1"}, "unknown option"},
                           {{"--headless", "--screenshot", "a.png"}, "SDL_VIDEODRIVER=offscreen"}}) {
        auto bad = ParseCommandLine(c.args);
        EXPECT_NE(bad.error.find(c.fragment), std::string::npos) << c.args[0] << ": " << bad.error;
    }
}

TEST(CommandLine, TheProfileToolTakesTheDataFolderGivenBeforeIt) {
    struct Case {
        std::vector<std::string> args;
        bool profile;
        std::vector<std::string> profileArgs;
    };
    // Words after profile go to the tool as they are. A folder given before it is put in front of
    // them, as two words even when it was written --data-dir=D. So the third row yields --data-dir
    // D, then export F --data-dir E, with both folders passed on and the choice between them left
    // to the tool.
    const Case cases[] = {
        {{"profile", "show"}, true, {"show"}},
        {{"--data-dir", "D", "profile", "show"}, true, {"--data-dir", "D", "show"}},
        {{"--data-dir=D", "profile", "export", "F", "--data-dir", "E"},
         true,
         {"--data-dir", "D", "export", "F", "--data-dir", "E"}},
        {{"--data-dir", "profile"}, false, {}},  // a folder that happens to be called so
    };
    for (const Case& c : cases) {
        auto r = ParseCommandLine(c.args);
        EXPECT_EQ(r.error, "");
        EXPECT_EQ(r.profile, c.profile);
        EXPECT_EQ(r.profileArgs, c.profileArgs);
    }
    // --headless is valid for playing but not in front of profile, where only the data folder is
    // allowed.
    EXPECT_NE(ParseCommandLine({"--headless", "profile", "show"}).error.find("only --data-dir"),
              std::string::npos);
}
