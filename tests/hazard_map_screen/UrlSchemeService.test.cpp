/*
 * Checks how launching a companion app chooses between opening its link, opening a store page and
 * showing a dialog. A launcher supplies the service with callbacks that record what is opened and
 * asked, plus a recording dialog service, so no real app or browser is involved. The platform and
 * the answer to the scheme query are the inputs.
 */
#include "hazard_map_screen/UrlSchemeService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/RecordingDialogService.h"
#include "support/LogCapture.h"

using namespace QUVO_Base;
using platform::RuntimePlatform;

namespace {

// Holds the records of one launch. The service's callbacks capture this object's address, so it
// must stay in place and outlive the service; the tests declare it first for that reason.
struct Launcher {
    std::vector<std::string> opened;
    std::vector<std::string> asked;
    std::shared_ptr<platform::RecordingDialogService> dialogs = std::make_shared<platform::RecordingDialogService>();

    // The handled flag is copied into the query callback and is the answer to whichever scheme is
    // asked about. The service is initialized before it is handed out.
    UrlSchemeService Service(RuntimePlatform runtime, bool handled) {
        DeploymentSettings deployment;
        deployment.companionAppKey = "companion";
        deployment.companionAppLink = "hazardmap-companion://open";
        deployment.companionAppStoreAndroid = "https://store.example/companion";
        UrlSchemeService service(deployment, {runtime, [this](const std::string& url) { opened.push_back(url); },
                                              [this, handled](const std::string& scheme) {
                                                  asked.push_back(scheme);
                                                  return handled;
                                              },
                                              dialogs});
        service.Initialize();
        return service;
    }
};

}  // namespace

TEST(UrlSchemeServiceTest, TheCompanionAppOpensByItsLinkOrSaysWhyItCannot) {
    // The string tables are not loaded in these tests.
    testsupport::LogCapture::Current().ExpectError("GetString:");
    struct Case {
        RuntimePlatform runtime;
        bool handled;
        std::vector<std::string> opened;
        std::size_t alerts;
    };
    // When the query says no, Linux shows one alert, Android opens the store page instead, and iOS
    // still opens the link without an alert.
    const Case cases[] = {
        {RuntimePlatform::Linux, true, {"hazardmap-companion://open"}, 0},
        {RuntimePlatform::Linux, false, {}, 1},
        {RuntimePlatform::Android, true, {"hazardmap-companion://open"}, 0},
        {RuntimePlatform::Android, false, {"https://store.example/companion"}, 0},
        {RuntimePlatform::IOS, false, {"hazardmap-companion://open"}, 0},
    };
    for (const Case& c : cases) {
        // A fresh launcher for each row keeps opened links and dialogs from one case out of the
        // next.
        Launcher launcher;
        UrlSchemeService service = launcher.Service(c.runtime, c.handled);
        service.LaunchApp("companion");
        EXPECT_EQ(launcher.opened, c.opened) << static_cast<int>(c.runtime) << " " << c.handled;
        EXPECT_EQ(launcher.dialogs->shown.size(), c.alerts) << static_cast<int>(c.runtime) << " " << c.handled;
        // The query gets the part of the link before "://", and gets it once per launch, on iOS
        // too, where a negative answer does not hold the link back.
        EXPECT_EQ(launcher.asked, std::vector<std::string>{"hazardmap-companion"});
    }
}

// The query would answer yes here, so the empty lists show that an unknown key stops the launch
// before the query, with no alert either.
TEST(UrlSchemeServiceTest, AnUnregisteredKeyDoesNothing) {
    Launcher launcher;
    UrlSchemeService service = launcher.Service(RuntimePlatform::Linux, true);
    service.LaunchApp("other");
    EXPECT_TRUE(launcher.opened.empty());
    EXPECT_TRUE(launcher.asked.empty());
    EXPECT_TRUE(launcher.dialogs->shown.empty());
}
