/*
 * Checks how the list of offered flood layers is read from JSON, both from an asset folder and
 * straight from text. Load runs on the project's own assets and on a folder that does not exist,
 * which must give an empty list rather than an exception. Parse gets one faulty text after another
 * and must throw a FormatException whose message names the file, the entry and the field.
 */
#include "hazard_data/OfferedFloodLayers.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Exceptions.h"

using namespace QUVO_Base;

namespace {

// A name that passes, with a text for each of the four languages, so a case built on it fails only
// for the fault placed beside it.
const std::string kNames = R"({"English": "River", "Chinese": "河", "Korean": "강", "Japanese": "川"})";

std::string Layers(const std::string& entries) { return R"({"layers": [)" + entries + "]}"; }

}  // namespace

TEST(OfferedFloodLayersTest, ThePackagedFileOffersItsLayersInOrderWithEveryLanguage) {
    const auto offered = OfferedFloodLayers::Load(HAZARDMAP_SOURCE_DIR "/assets");
    ASSERT_EQ(offered.layers.size(), 2u);
    EXPECT_EQ(offered.layers[0].id.value(), 101);
    EXPECT_EQ(offered.layers[1].id.value(), 102);
    for (const auto& layer : offered.layers) {
        EXPECT_EQ(layer.name.size(), 4u);
    }
}

TEST(OfferedFloodLayersTest, AMissingFileOffersNothing) {
    EXPECT_TRUE(OfferedFloodLayers::Load("/nonexistent").layers.empty());
}

TEST(OfferedFloodLayersTest, AMalformedEntryIsRefusedNamingFileEntryAndField) {
    struct Case {
        std::string text;
        std::string message;
    };
    // Each text breaks a single rule. 4294967296 is 2^32, which would wrap to 0 in 32 bits, so it
    // must be refused rather than narrowed. The duplicate is reported at layers[1], the second use
    // of id 7, not at the first.
    const Case cases[] = {
        {"[1", "floodLayers.json: "},
        {R"({"layer": []})", "floodLayers.json: layers is not a list"},
        {Layers("1"), "floodLayers.json: layers[0]: not an object"},
        {Layers(R"({"name": )" + kNames + "}"), "floodLayers.json: layers[0]: id is missing"},
        {Layers(R"({"id": -1, "name": )" + kNames + "}"), "layers[0]: id is not a layer id"},
        {Layers(R"({"id": "7", "name": )" + kNames + "}"), "layers[0]: id is not a layer id"},
        {Layers(R"({"id": 4294967296, "name": )" + kNames + "}"), "layers[0]: id is not a layer id"},
        {Layers(R"({"id": 7, "name": "River"})"), "layers[0]: name is not an object"},
        {Layers(R"({"id": 7, "name": {"English": "River", "Chinese": "河", "Japanese": "川"}})"),
         "layers[0]: name.Korean is not a text"},
        {Layers(R"({"id": 7, "name": {"English": "", "Chinese": "河", "Korean": "강", "Japanese": "川"}})"),
         "layers[0]: name.English is not a text"},
        {Layers(R"({"id": 7, "name": )" + kNames + R"(}, {"id": 7, "name": )" + kNames + "}"),
         "floodLayers.json: layers[1]: id 7 is offered twice"},
    };
    for (const Case& c : cases) {
        try {
            OfferedFloodLayers::Parse(c.text);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const platform::FormatException& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.text << ": " << e.what();
        }
    }
}
