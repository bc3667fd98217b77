/*
 * Checks how command-line arguments become layer ids, a frame log name and a split mode. Each test
 * passes an argument list straight to the parser, then reads the returned options or the
 * exception. Options that are not given stay empty, and malformed values are refused with a
 * message naming the option.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "platform/core/Exceptions.h"

using QUVO_Base::AppOptions;

TEST(LayerOptionsTest, ReadsTheLayerIdsInTheirOrderAndTheFrameLog) {
    const auto options = AppOptions::Parse({"--layers", "3,1,11", "--frame-log", "frames.txt"});
    EXPECT_EQ(options.layerIds, (std::vector<int>{3, 1, 11}));
    EXPECT_EQ(options.frameLog, "frames.txt");
    EXPECT_EQ(AppOptions::Parse({"--layers", "2"}).layerIds, (std::vector<int>{2}));
    EXPECT_TRUE(AppOptions::Parse({}).layerIds.empty());
}

TEST(LayerOptionsTest, RefusesLayerListsThatAreNotIds) {
    // Covers empty entries at either end and in the middle, a sign, stray characters, a leading
    // space, and 2147483648, one more than a 32-bit int holds.
    for (const char* layers : {"", ",", "1,", ",1", "1,,3", "one", "-1", "1,2x", " 1", "2147483648"}) {
        try {
            AppOptions::Parse({"--layers", layers});
            // Reached only if parsing did not throw; the failure is non-fatal, so the remaining
            // values are still tried.
            ADD_FAILURE() << "accepted \"" << layers << "\"";
        } catch (const platform::ArgumentException& error) {
            EXPECT_NE(std::string(error.what()).find("--layers needs"), std::string::npos) << error.what();
        }
    }
    EXPECT_THROW(AppOptions::Parse({"--frame-log"}), platform::ArgumentException);
}

TEST(LayerOptionsTest, TheSplitModeIsOneOfTheThreeWaysToShareTheScreen) {
    EXPECT_FALSE(AppOptions::Parse({}).splitType.has_value());
    const std::pair<const char*, QUVO_Base::WindowSplitType> cases[] = {
        {"map", QUVO_Base::WindowSplitType::Full_Map},
        {"ar", QUVO_Base::WindowSplitType::Full_AR},
        {"ar-map", QUVO_Base::WindowSplitType::Split_AR_Map},
    };
    for (const auto& [text, type] : cases) {
        EXPECT_EQ(AppOptions::Parse({"--split", text}).splitType, type) << text;
    }
    // Matching is exact: "AR" fails on case and "map-ar" on the order of its parts.
    for (const char* text : {"", "AR", "none", "map-ar"}) {
        try {
            AppOptions::Parse({"--split", text});
            ADD_FAILURE() << "accepted \"" << text << "\"";
        } catch (const platform::ArgumentException& error) {
            EXPECT_NE(std::string(error.what()).find("--split needs map, ar or ar-map"), std::string::npos);
        }
    }
}
