/*
 * Checks the lookups of TileMapDefine, which give a tile URL, a credit text and a credit link for
 * a map type. The texts come from the localised string tables, so a lookup throws until those are
 * loaded and succeeds afterwards. The tile host is set separately and shows up in the URLs.
 */
#include "base_map/TileMapDefine.h"

#include <gtest/gtest.h>

#include "localisation/LocalizeResourceRepository.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FrameScheduler.h"
#include "platform/services/FolderAddressableAssets.h"
#include "platform/services/FolderPackagedAssets.h"
#include "support/LogCapture.h"

using namespace QUVO_Base;

namespace {

// Pins the language and the platform, so the strings that get loaded do not depend on the machine
// running the test.
class EnglishSystem final : public platform::ISystemInfo {
  public:
    platform::SystemLanguage Language() const override { return platform::SystemLanguage::English; }
    platform::RuntimePlatform Platform() const override { return platform::RuntimePlatform::Linux; }
};

// Turns the outcome of GetCredit into text: the exception's message, or "no error" when the lookup
// succeeds.
std::string MessageOf(TileMapType type) {
    try {
        TileMapDefine::GetCredit(type);
    } catch (const platform::KeyNotFoundException& error) {
        return error.what();
    }
    return "no error";
}

}  // namespace

// One test, because the string tables are the process's: first before they are loaded, then after.
TEST(TileMapDefineTest, TheTableFillsOnceTheStringsAreLoaded) {
    EXPECT_EQ(MessageOf(TileMapType::Chiriin), "地図情報が定義されていません:Chiriin");
    EXPECT_TRUE(testsupport::LogCapture::Current().Contains("地図定義:"));

    platform::FrameScheduler scheduler;
    const std::string assets = std::string(HAZARDMAP_SOURCE_DIR) + "/assets";
    auto& strings = PelmoLib::Localize::LocalizeResourceRepository::Instance();
    strings.SetPlatform(std::make_shared<platform::FolderAddressableAssets>(assets),
                        std::make_shared<platform::FolderPackagedAssets>(assets), std::make_shared<EnglishSystem>());
    auto loading = strings.Initialize();
    // Nothing here steps the scheduler, so the load from folders has to be complete by the time
    // Initialize returns.
    ASSERT_TRUE(loading.IsCompleted());
    // Rethrows a failed load, which IsCompleted alone would not reveal.
    loading.Result();

    TileMapDefine::SetTileServiceHost("http://127.0.0.1:8080");
    // The host is put in front of the path, while the zoom, x and y tokens stay unfilled.
    EXPECT_EQ(TileMapDefine::GetTileMapProviderUrl(TileMapType::Chiriin),
              "http://127.0.0.1:8080/xyz/pale/{zoom}/{x}/{y}.png");
    EXPECT_EQ(TileMapDefine::GetTileMapProviderUrl(TileMapType::Photo),
              "http://127.0.0.1:8080/xyz/ort/{zoom}/{x}/{y}.jpg");
    EXPECT_EQ(TileMapDefine::GetCredit(TileMapType::Chiriin), strings.GetString("TileMap_Chiriin_Credit"));
    EXPECT_EQ(TileMapDefine::GetCreditUrl(TileMapType::Photo), strings.GetString("TileMap_Photo_Url"));
    EXPECT_FALSE(TileMapDefine::GetCredit(TileMapType::Photo).empty());
    EXPECT_TRUE(
        testsupport::LogCapture::Current().Contains("地理院地図:" + TileMapDefine::GetCredit(TileMapType::Chiriin)));
    EXPECT_TRUE(testsupport::LogCapture::Current().Contains("地理院地図-航空写真:"));
    // 7 has no enumerator, so the message carries the number where it otherwise has the name.
    EXPECT_EQ(MessageOf(static_cast<TileMapType>(7)), "地図情報が定義されていません:7");
    // The host is static state, so the default is put back for tests that run later in the same
    // process.
    TileMapDefine::SetTileServiceHost(TileMapDefine::kDefaultTileServiceHost);
}
