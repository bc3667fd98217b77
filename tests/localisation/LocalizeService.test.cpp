/*
 * Checks how LocalizeService turns a system language into a supported one with a priority list,
 * and how it tells observers about a change. The service is reached through static calls, so its
 * language and observers outlast a single test; tests that depend on the language set it
 * themselves, and the observer fixture removes its recorders at the end. The recorders write their
 * names into one shared list, whose order shows who was told and when.
 */
#include "localisation/LocalizeService.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using PelmoLib::Localize::ILocalizeObserver;
using PelmoLib::Localize::LocalizeService;
using platform::SystemLanguage;

namespace {

struct LanguageCase {
    SystemLanguage system;
    SystemLanguage curr;
    std::vector<SystemLanguage> priority;
};

class LanguageSelection : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageSelection, SetsCurrentLanguageAndPriorityList) {
    LocalizeService::ChangeLanguage(GetParam().system);
    EXPECT_EQ(LocalizeService::CurrLang(), GetParam().curr);
    EXPECT_EQ(LocalizeService::PriorityLangNames(), GetParam().priority);
}

// French and Unknown become English, whose list has one entry rather than English twice. Both
// Chinese variants become Chinese, and their lists start with Chinese, not with the variant.
INSTANTIATE_TEST_SUITE_P(
    SystemLanguages, LanguageSelection,
    ::testing::Values(
        LanguageCase{
            SystemLanguage::Japanese, SystemLanguage::Japanese, {SystemLanguage::Japanese, SystemLanguage::English}},
        LanguageCase{SystemLanguage::English, SystemLanguage::English, {SystemLanguage::English}},
        LanguageCase{SystemLanguage::French, SystemLanguage::English, {SystemLanguage::English}},
        LanguageCase{SystemLanguage::ChineseTraditional,
                     SystemLanguage::Chinese,
                     {SystemLanguage::Chinese, SystemLanguage::English}},
        LanguageCase{SystemLanguage::ChineseSimplified,
                     SystemLanguage::Chinese,
                     {SystemLanguage::Chinese, SystemLanguage::English}},
        LanguageCase{SystemLanguage::Korean, SystemLanguage::Korean, {SystemLanguage::Korean, SystemLanguage::English}},
        LanguageCase{SystemLanguage::Unknown, SystemLanguage::English, {SystemLanguage::English}}));

TEST(LocalizeServiceTest, TargetLanguagesInOrderWithEnglishFirst) {
    EXPECT_EQ(LocalizeService::TargetLangs(),
              (std::vector<SystemLanguage>{SystemLanguage::English, SystemLanguage::Chinese, SystemLanguage::Korean,
                                           SystemLanguage::Japanese}));
}

// The list is built from the language exactly as given. ChangeLanguage maps ChineseTraditional to
// Chinese first, so the two lead to different lists for the same input.
TEST(LocalizeServiceTest, PriorityListOfAnUnsupportedLanguageIsNotMapped) {
    EXPECT_EQ(LocalizeService::GetPriorityLangNames(SystemLanguage::ChineseTraditional),
              (std::vector<SystemLanguage>{SystemLanguage::ChineseTraditional, SystemLanguage::English}));
}

class Recorder : public ILocalizeObserver {
  public:
    Recorder(std::string name, std::vector<std::string>& calls) : name_(std::move(name)), calls_(calls) {}
    void UpdateObserver() override {
        // The name is recorded before the action runs, so an observer that throws still leaves its
        // entry.
        calls_.push_back(name_);
        if (action) {
            action();
        }
    }
    std::function<void()> action;

  private:
    std::string name_;
    std::vector<std::string>& calls_;
};

class ObserverTest : public ::testing::Test {
  protected:
    // Declared before the recorders because they keep a reference to it.
    std::vector<std::string> calls;
    Recorder a{"a", calls};
    Recorder b{"b", calls};
    Recorder c{"c", calls};

    // The service is given raw pointers to members of this fixture, which would dangle once the
    // test ends. All three are removed whether or not the test added them.
    void TearDown() override {
        for (auto* ob : {&a, &b, &c}) {
            LocalizeService::RemoveObserver(ob);
        }
    }
};

// Adding b a second time neither repeats its call nor moves it behind a. Removing c, which was not
// added, must do nothing.
TEST_F(ObserverTest, ToldOnceEachInRegistrationOrderOnLanguageChange) {
    LocalizeService::AddObserver(&b);
    LocalizeService::AddObserver(&a);
    LocalizeService::AddObserver(&b);
    LocalizeService::ChangeLanguage(SystemLanguage::Korean);
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a"}));

    LocalizeService::RemoveObserver(&b);
    LocalizeService::RemoveObserver(&c);
    LocalizeService::NotifyObservers();
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a", "a"}));
}

TEST_F(ObserverTest, AnObserversErrorStopsTheRoundAndPropagates) {
    a.action = [] { throw std::runtime_error("broken"); };
    LocalizeService::AddObserver(&a);
    LocalizeService::AddObserver(&b);
    EXPECT_THROW(LocalizeService::NotifyObservers(), std::runtime_error);
    EXPECT_EQ(calls, std::vector<std::string>{"a"});
}

TEST_F(ObserverTest, ObserverRemovedDuringTheRoundIsNotTold) {
    a.action = [this] { LocalizeService::RemoveObserver(&b); };
    LocalizeService::AddObserver(&a);
    LocalizeService::AddObserver(&b);
    LocalizeService::AddObserver(&c);
    // a runs first and removes b while the round is under way. Looping over a copy of the list
    // without checking it again would give a, b, c.
    LocalizeService::NotifyObservers();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
}

}  // namespace
