/*
 * Exercises LocalizeResourceRepository with an in-memory asset loader, a temporary folder and a
 * fixed system language. The fixture's Start wires these into the repository, initialises it and
 * then clears the record of loads, so a test sets up the loader's files before Start and
 * afterwards sees just the loads it caused itself. Strings, dictionaries, file paths and resources
 * are expected to come from the current language first and from English next. The current language
 * is held by the static LocalizeService, and some tests switch it midway to reach another
 * language's table or cache. Expected errors are announced to LogCapture before the call that logs
 * them.
 */
#include "localisation/LocalizeResourceRepository.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "localisation/MemoryAddressableAssets.h"
#include "localisation/TempFolder.h"
#include "platform/core/FrameScheduler.h"
#include "platform/core/PathUtility.h"
#include "platform/services/FolderPackagedAssets.h"
#include "support/LogCapture.h"

using l10ntest::MemoryAddressableAssets;
using l10ntest::Picture;
using l10ntest::TempFolder;
using PelmoLib::Localize::LocalizeResourceRepository;
using PelmoLib::Localize::LocalizeService;
using platform::SystemLanguage;
using platform::TextAsset;
using testsupport::LogCapture;

namespace {

// Gives a fixed language in place of the machine's own, so the language chosen at Initialize does
// not depend on where the tests run.
class StubSystemInfo final : public platform::ISystemInfo {
  public:
    explicit StubSystemInfo(SystemLanguage language) : language_(language) {}
    SystemLanguage Language() const override { return language_; }
    platform::RuntimePlatform Platform() const override { return platform::RuntimePlatform::Linux; }

  private:
    SystemLanguage language_;
};

// Reads the result of a task that must already be finished; it does not wait. The check is
// non-fatal, so Result is still called on an unfinished task after the failure is recorded. With
// the in-memory loader, loads finish without waiting unless holdLoads is set.
template <class T>
T Await(platform::Task<T> task) {
    EXPECT_TRUE(task.IsCompleted());
    return task.Result();
}

int ErrorCount() { return static_cast<int>(LogCapture::Current().Messages(platform::LogLevel::Error).size()); }

class RepositoryTest : public ::testing::Test {
  protected:
    // Members are destroyed in reverse order: repo first, then the fixture's share of the assets,
    // then the folder, and the scheduler last.
    platform::FrameScheduler scheduler;
    TempFolder folder;
    std::shared_ptr<MemoryAddressableAssets> assets = std::make_shared<MemoryAddressableAssets>();
    LocalizeResourceRepository repo;

    // The tables differ so that a result shows where it came from. OnlyEn exists in English alone,
    // Chinese is a valid table without entries, and Empty has text in English but is "" in
    // Japanese.
    RepositoryTest() {
        assets->files = {
            {"English/strings.json", R"({"Hello": "Hello", "OnlyEn": "English only", "Empty": "not empty"})"},
            {"Chinese/strings.json", "{}"},
            {"Korean/strings.json", R"({"Hello": "안녕하세요"})"},
            {"Japanese/strings.json", R"({"Hello": "こんにちは", "Empty": ""})"},
        };
    }

    void Start(SystemLanguage language) {
        repo.SetPlatform(assets, std::make_shared<platform::FolderPackagedAssets>(folder.Path("assets")),
                         std::make_shared<StubSystemInfo>(language));
        folder.Write("assets/settings.json", "{}");
        Await(repo.Initialize());
        // Initialize loads the string tables through the same loader, so without this every later
        // comparison of loads would have to list them too.
        assets->loads.clear();
    }

    // Turns a null result into "none", so a failed load shows up as a string mismatch instead of a
    // null dereference.
    std::string PictureAddress(const std::shared_ptr<Picture>& picture) { return picture ? picture->address : "none"; }
};

TEST_F(RepositoryTest, InitializeFollowsTheSystemLanguageAndLoadsEveryTable) {
    Start(SystemLanguage::Japanese);
    EXPECT_TRUE(repo.isInitialized());
    EXPECT_TRUE(LogCapture::Current().Contains("LocalizeResourceRepository:Init"));
    EXPECT_EQ(LocalizeService::CurrLang(), SystemLanguage::Japanese);
    EXPECT_EQ(repo.GetString("Hello"), "こんにちは");
    LocalizeService::ChangeLanguage(SystemLanguage::Korean);
    EXPECT_EQ(repo.GetString("Hello"), "안녕하세요");

    // The record of loads was cleared at the end of Start, so the empty list covers both the
    // switch to Korean, whose table must already be there, and this second Initialize, which must
    // not load again.
    Await(repo.Initialize());
    EXPECT_TRUE(assets->loads.empty());
}

// The search ends when the key is present, not when its text has a length: if a blank Japanese
// text fell through, Empty would read "not empty" from English.
TEST_F(RepositoryTest, GetStringFallsBackToEnglishAndReportsAMissingKeyOnce) {
    Start(SystemLanguage::Japanese);
    EXPECT_EQ(repo.GetString("OnlyEn"), "English only");
    EXPECT_EQ(repo.GetString("Empty"), "");  // an empty text counts as found
    EXPECT_EQ(ErrorCount(), 0);

    // A missing key gives "", the same value as a blank text that was found, so the error line is
    // what tells them apart. Comparing the whole list shows that trying two languages logs one
    // line, not two.
    LogCapture::Current().ExpectError("GetString:ローカライズ情報が取得できませんでした：Missing");
    EXPECT_EQ(repo.GetString("Missing"), "");
    EXPECT_EQ(LogCapture::Current().Messages(platform::LogLevel::Error),
              std::vector<std::string>{"GetString:ローカライズ情報が取得できませんでした：Missing"});
}

// One string table file and whether it should be readable. The id becomes part of the test's name,
// so GoogleTest needs it unique within the suite and free of spaces and punctuation.
struct TableCase {
    const char* id;
    std::string bytes;
    bool read;
};

class ByteOrderMarks : public RepositoryTest, public ::testing::WithParamInterface<TableCase> {};

// Replaces the English table while the language is English, so no other language can supply k. An
// unreadable table is expected to log twice: once when Start converts it, and once when GetString
// then finds nothing.
TEST_P(ByteOrderMarks, LeadingMarksAreSkippedWhileMoreBytesFollow) {
    assets->files["English/strings.json"] = GetParam().bytes;
    if (!GetParam().read) {
        LogCapture::Current().ExpectError("ConvertError: strings[English]:");
        LogCapture::Current().ExpectError("GetString:");
    }
    Start(SystemLanguage::English);
    EXPECT_EQ(repo.GetString("k"), GetParam().read ? "v" : "");
}

const std::string kTable = R"({"k": "v"})";

// The mark is the three bytes EF BB BF and may repeat: "two" has six bytes before the table and is
// still read. "markOnly" has nothing after the mark and stays an error. The last two have BF in
// third place after wrong bytes, so they would slip through a check that did not compare all
// three.
INSTANTIATE_TEST_SUITE_P(Tables, ByteOrderMarks,
                         ::testing::Values(TableCase{"none", kTable, true},
                                           TableCase{"one", "\xEF\xBB\xBF" + kTable, true},
                                           TableCase{"two", "\xEF\xBB\xBF\xEF\xBB\xBF" + kTable, true},
                                           TableCase{"markOnly", "\xEF\xBB\xBF", false},
                                           TableCase{"thirdByteOnly", "  \xBF" + kTable, false},
                                           TableCase{"notEfBb", "\xEF\x20\xBF" + kTable, false}),
                         [](const auto& info) { return std::string(info.param.id); });

class BrokenTables : public RepositoryTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(BrokenTables, LeaveTheLanguageWithoutStringsAndFallThroughToEnglish) {
    // Empty bytes stand for a file that does not exist, not for a file of zero length.
    if (GetParam().bytes.empty()) {
        assets->files.erase("Japanese/strings.json");
    } else {
        assets->files["Japanese/strings.json"] = GetParam().bytes;
    }
    LogCapture::Current().ExpectError("ConvertError: strings[Japanese]:");
    Start(SystemLanguage::Japanese);

    // A single error shows that the broken table is reported once and that the other languages'
    // tables still load cleanly. The beginning of the line is compared because the rest depends on
    // the cause.
    const auto errors = LogCapture::Current().Messages(platform::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("ConvertError: strings[Japanese]:")) << errors[0];
    // One unusable table must not fail the whole initialisation: English answers for Japanese and
    // the repository still counts as initialised.
    EXPECT_EQ(repo.GetString("Hello"), "Hello");
    EXPECT_TRUE(repo.isInitialized());
}

// A table is taken whole or not at all. "truncated" holds a complete pair, Hello with "x", and
// lacks just the closing brace, yet the test expects the English "Hello" and not "x".
INSTANTIATE_TEST_SUITE_P(Tables, BrokenTables,
                         ::testing::Values(TableCase{"missing", "", false}, TableCase{"array", R"(["a"])", false},
                                           TableCase{"numberMember", R"({"Hello": 1})", false},
                                           TableCase{"nestedObject", R"({"Hello": {"a": "b"}})", false},
                                           TableCase{"truncated", R"({"Hello": "x")", false}),
                         [](const auto& info) { return std::string(info.param.id); });

struct IllFormedCase {
    const char* id;
    std::string text;  // the bytes of one member's text
    std::string read;
};

class IllFormedUtf8 : public RepositoryTest, public ::testing::WithParamInterface<IllFormedCase> {};

// The bytes are pasted between the quotes of a JSON string, so a case must not contain a bare
// quote or backslash. Hello still reading in Japanese shows that the bad member does not cost the
// table its other entries.
TEST_P(IllFormedUtf8, BecomesTheReplacementCharacterAndTheTableIsKept) {
    assets->files["Japanese/strings.json"] = R"({"Hello": "こんにちは", "Bad": ")" + GetParam().text + R"("})";
    Start(SystemLanguage::Japanese);

    EXPECT_EQ(repo.GetString("Hello"), "こんにちは");
    EXPECT_EQ(repo.GetString("Bad"), GetParam().read);
    // The warning is counted per table, not per bad sequence: "severalInOneText" yields two
    // replacement characters but still one line.
    EXPECT_EQ(LogCapture::Current().Messages(platform::LogLevel::Warning),
              std::vector<std::string>{"strings[Japanese/strings.json]: ill-formed UTF-8 replaced by U+FFFD"});
}

const std::string kReplacement = "\xEF\xBF\xBD";

// The number of replacement characters matters as well as their place. The cut-off E3 81, the
// overlong C0 AF and the surrogate ED A0 80 each become one, while FF FE becomes two. A decoder
// that replaces byte by byte would fail the first three of these.
INSTANTIATE_TEST_SUITE_P(
    Sequences, IllFormedUtf8,
    ::testing::Values(IllFormedCase{"loneContinuationByte", "a\x80z", "a" + kReplacement + "z"},
                      IllFormedCase{"truncatedSequence", "a\xE3\x81z", "a" + kReplacement + "z"},
                      IllFormedCase{"overlongEncoding", "a\xC0\xAFz", "a" + kReplacement + "z"},
                      IllFormedCase{"surrogate", "a\xED\xA0\x80z", "a" + kReplacement + "z"},
                      IllFormedCase{"byteFF", "\xFF", kReplacement},
                      IllFormedCase{"severalInOneText", "\xFF\xFE", kReplacement + kReplacement}),
    [](const auto& info) { return std::string(info.param.id); });

TEST_F(RepositoryTest, MissingTableNamesTheAddressInItsLine) {
    assets->files.erase("Korean/strings.json");
    // The line joins the repository's prefix to the message of the exception thrown by
    // MemoryAddressableAssets, so rewording that message breaks this test.
    LogCapture::Current().ExpectError("ConvertError: strings[Korean]:No asset at the address: Korean/strings.json");
    Start(SystemLanguage::Korean);
    EXPECT_EQ(repo.GetString("Hello"), "Hello");
}

TEST_F(RepositoryTest, GetStringByDictionaryWalksThePriorityList) {
    Start(SystemLanguage::Japanese);
    const std::map<std::string, std::string> infos = {{"English", "Shelter"}, {"Japanese", "避難所"}};
    EXPECT_EQ(repo.GetStringByDictionary(infos), "避難所");
    LocalizeService::ChangeLanguage(SystemLanguage::Korean);
    EXPECT_EQ(repo.GetStringByDictionary(infos), "Shelter");

    // The language is still Korean here, so the search covers Korean and English. The dictionary
    // has a Japanese entry alone, which must not be used merely because it is the one available.
    LogCapture::Current().ExpectError("GetStringByDictionary:ローカライズ情報が取得できませんでした");
    EXPECT_EQ(repo.GetStringByDictionary(std::map<std::string, std::string>{{"Japanese", "避難所"}}), "");
    EXPECT_EQ(ErrorCount(), 1);
}

TEST_F(RepositoryTest, GetFilePathOnDiskTriesEachLanguageInOrder) {
    Start(SystemLanguage::Japanese);
    folder.Write("disk/Japanese/a.txt", "a");
    folder.Write("disk/English/a.txt", "a");
    folder.Write("disk/English/b.txt", "b");
    folder.Write("disk/plain.txt", "p");
    const auto placeholder = repo.LocalizeFormatSpecifier;
    EXPECT_EQ(repo.GetFilePath(folder.Path("disk/{lang}/a.txt"), placeholder), folder.Path("disk/Japanese/a.txt"));
    EXPECT_EQ(repo.GetFilePath(folder.Path("disk/{lang}/b.txt"), placeholder), folder.Path("disk/English/b.txt"));
    // A path without the placeholder is the same for each language and comes back unchanged when
    // the file exists.
    EXPECT_EQ(repo.GetFilePath(folder.Path("disk/plain.txt"), placeholder), folder.Path("disk/plain.txt"));
    EXPECT_EQ(ErrorCount(), 0);

    // The error quotes the path as it was passed in, with {lang} still in it, rather than the last
    // path that was tried.
    const auto missing = folder.Path("disk/{lang}/c.txt");
    LogCapture::Current().ExpectError("GetFilePath:ローカライズ情報が取得できませんでした：" + missing);
    EXPECT_EQ(repo.GetFilePath(missing, placeholder), "");
    EXPECT_EQ(ErrorCount(), 1);
}

// The path starts with ResourcesRootPath, which sends the lookup to the packaged assets instead of
// the plain disk check.
TEST_F(RepositoryTest, GetFilePathInThePackagedAssetsAsksTheReader) {
    Start(SystemLanguage::Japanese);
    folder.Write("assets/res/English/page.html", "<html></html>");
    // Drops what Start logged, so the Info lines can be compared as a complete list.
    LogCapture::Current().Clear();
    const auto found = repo.GetFilePath(platform::JoinPath(repo.ResourcesRootPath(), "{lang}/page.html"), "{lang}");

    EXPECT_EQ(found, folder.Path("assets/res/English/page.html"));
    // The tried paths are relative to the assets folder and show the order: Japanese is missing,
    // English is found and ends the search. The value returned is the full path, which the last
    // line repeats.
    EXPECT_EQ(LogCapture::Current().Messages(platform::LogLevel::Info),
              (std::vector<std::string>{"tmpPath:res/Japanese/page.html", "tmpPath:res/English/page.html",
                                        "FileExists!!:res/English/page.html:" + found}));
}

// "assets-extra" begins with the same characters as the "assets" folder but lies beside it, so a
// bare string prefix test would misjudge it. The packaged lookup logs "tmpPath:" lines, so their
// absence shows that the disk branch was taken.
TEST_F(RepositoryTest, GetFilePathTreatsAFolderThatOnlySharesThePrefixAsDisk) {
    Start(SystemLanguage::English);
    folder.Write("assets-extra/English/x.txt", "x");
    EXPECT_EQ(repo.GetFilePath(folder.Path("assets-extra/{lang}/x.txt"), "{lang}"),
              folder.Path("assets-extra/English/x.txt"));
    EXPECT_FALSE(LogCapture::Current().Contains("tmpPath:"));
}

TEST_F(RepositoryTest, GetResourceLoadsOnceAndThenServesTheCache) {
    assets->files["Japanese/icon.png"] = "PNG";
    Start(SystemLanguage::Japanese);

    const auto first = Await(repo.GetResource<Picture>("icon.png"));
    EXPECT_EQ(PictureAddress(first), "Japanese/icon.png");
    EXPECT_TRUE(
        LogCapture::Current().Contains("リソースがキャッシュ化されていません：非同期で読み込みます:Japanese/icon.png"));

    LogCapture::Current().Clear();
    // The same object, one recorded load and an empty log together show that the second request
    // never reached the loader.
    const auto second = Await(repo.GetResource<Picture>("icon.png"));
    EXPECT_EQ(second, first);
    EXPECT_EQ(assets->loads, std::vector<std::string>{"Japanese/icon.png"});
    EXPECT_TRUE(LogCapture::Current().Messages().empty());
}

TEST_F(RepositoryTest, GetResourceFallsBackToEnglishAndWarnsWhenNoLanguageHasIt) {
    assets->files["English/icon.png"] = "PNG";
    Start(SystemLanguage::Japanese);
    // The text stops after the folder so that it fits the failed Japanese load of icon.png as well
    // as that of none.png further down.
    LogCapture::Current().ExpectError("No asset at the address: Japanese/");

    EXPECT_EQ(PictureAddress(Await(repo.GetResource<Picture>("icon.png"))), "English/icon.png");
    // A miss that English makes good is no cause for a warning; that comes when the whole priority
    // list has failed, as with none.png.
    EXPECT_TRUE(LogCapture::Current().Messages(platform::LogLevel::Warning).empty());

    LogCapture::Current().ExpectError("No asset at the address: English/none.png");
    EXPECT_EQ(Await(repo.GetResource<Picture>("none.png")), nullptr);
    EXPECT_EQ(LogCapture::Current().Messages(platform::LogLevel::Warning),
              std::vector<std::string>{"ローカライズResourceが見つかりませんでした:none.png"});
}

TEST_F(RepositoryTest, GetResourceOfAnEmptyNameIsNoneWithoutLoadingOrLogging) {
    Start(SystemLanguage::Japanese);
    LogCapture::Current().Clear();
    EXPECT_EQ(Await(repo.GetResource<Picture>("")), nullptr);
    // Had the empty name been turned into an address, the loader would have recorded a load before
    // failing on it.
    EXPECT_TRUE(assets->loads.empty());
    EXPECT_TRUE(LogCapture::Current().Messages().empty());
}

TEST_F(RepositoryTest, CachedEntryOfAnotherKindCountsAsNone) {
    assets->files["Japanese/data"] = "PNG";
    assets->files["English/data"] = "PNG";
    Start(SystemLanguage::Japanese);
    // Puts a TextAsset into the Japanese cache under the name that is next requested as a Picture.
    ASSERT_NE(Await(repo.GetResource<TextAsset>("data")), nullptr);

    // The Japanese entry has the wrong kind, so the search moves on to English. Japanese/data is
    // not loaded again, although its bytes begin with "PNG" and would make a Picture; its one
    // recorded load is the TextAsset's.
    EXPECT_EQ(PictureAddress(Await(repo.GetResource<Picture>("data"))), "English/data");
    EXPECT_EQ(assets->loads, (std::vector<std::string>{"Japanese/data", "English/data"}));
}

TEST_F(RepositoryTest, ConcurrentLoadsOfOneNameKeepTheFirstStoreAndAnswerBoth) {
    assets->files["Japanese/icon.png"] = "PNG";
    Start(SystemLanguage::Japanese);
    assets->holdLoads = true;
    // Neither request can find a cached entry because the loads are held, so both go to the loader
    // and two loads are recorded.
    auto first = repo.GetResource<Picture>("icon.png");
    auto second = repo.GetResource<Picture>("icon.png");
    EXPECT_FALSE(first.IsCompleted());
    EXPECT_EQ(assets->loads.size(), 2u);

    assets->ReleaseHeldLoads();
    const auto firstPicture = Await(std::move(first));
    const auto secondPicture = Await(std::move(second));
    ASSERT_NE(firstPicture, nullptr);
    ASSERT_NE(secondPicture, nullptr);
    // The loader builds a new Picture per load. Each caller keeps the one from its own load, but
    // the cache must hold the first and not be overwritten by the second, as the next request
    // shows.
    EXPECT_NE(firstPicture, secondPicture);
    EXPECT_EQ(Await(repo.GetResource<Picture>("icon.png")), firstPicture);
}

TEST_F(RepositoryTest, LoadResourcesPreloadsTheLanguageAndTheDefaultsItLacks) {
    assets->files["Japanese/a.png"] = "PNG";
    assets->files["English/a.png"] = "PNG";
    assets->files["English/b.png"] = "PNG";
    assets->files["Korean/c.png"] = "PNG";
    Start(SystemLanguage::Japanese);

    // Japanese addresses come first, then the English ones that Japanese lacks: English/a.png is
    // left out because a.png is already covered, and Korean/c.png is not touched. For strings.json
    // the loader throws a FormatException, which must not end the preload or reach the error log.
    Await(repo.LoadResources<Picture>(SystemLanguage::Japanese));
    // The string tables are no pictures: skipped without a line.
    EXPECT_EQ(assets->loads, (std::vector<std::string>{"Japanese/a.png", "Japanese/strings.json", "English/b.png",
                                                       "English/strings.json"}));
    EXPECT_EQ(ErrorCount(), 0);

    assets->loads.clear();
    EXPECT_EQ(PictureAddress(Await(repo.GetResource<Picture>("a.png"))), "Japanese/a.png");
    LocalizeService::ChangeLanguage(SystemLanguage::English);
    EXPECT_EQ(PictureAddress(Await(repo.GetResource<Picture>("b.png"))), "English/b.png");
    EXPECT_TRUE(assets->loads.empty());
}

TEST_F(RepositoryTest, LoadResourcesOfEveryLanguageFillsEachCache) {
    assets->files["Korean/c.png"] = "PNG";
    assets->files["Chinese/c.png"] = "PNG";
    Start(SystemLanguage::Korean);
    Await(repo.LoadResources<Picture>());
    assets->loads.clear();
    EXPECT_EQ(PictureAddress(Await(repo.GetResource<Picture>("c.png"))), "Korean/c.png");
    // ChineseSimplified is mapped to Chinese, which is why the resource is found under the Chinese
    // folder.
    LocalizeService::ChangeLanguage(SystemLanguage::ChineseSimplified);
    EXPECT_EQ(PictureAddress(Await(repo.GetResource<Picture>("c.png"))), "Chinese/c.png");
    EXPECT_TRUE(assets->loads.empty());
}

TEST_F(RepositoryTest, ReleaseResourcesOfAKindKeepsTheOthers) {
    assets->files["Japanese/icon.png"] = "PNG";
    assets->files["Japanese/notes.txt"] = "notes";
    Start(SystemLanguage::Japanese);
    const auto picture = Await(repo.GetResource<Picture>("icon.png"));
    const auto notes = Await(repo.GetResource<TextAsset>("notes.txt"));

    repo.ReleaseResources<Picture>();
    EXPECT_EQ(assets->released, std::vector<std::shared_ptr<platform::Asset>>{picture});
    EXPECT_GT(assets->unloads, 0);
    assets->loads.clear();
    // The text comes back as the same object without a load, while the picture below needs a new
    // one, so the release removed one kind from the cache and left the other.
    EXPECT_EQ(Await(repo.GetResource<TextAsset>("notes.txt")), notes);
    EXPECT_TRUE(assets->loads.empty());
    EXPECT_NE(Await(repo.GetResource<Picture>("icon.png")), nullptr);
    EXPECT_EQ(assets->loads, std::vector<std::string>{"Japanese/icon.png"});
}

TEST_F(RepositoryTest, ReleaseAllKeepsTheStringsAndDisposeForgetsThem) {
    assets->files["Japanese/icon.png"] = "PNG";
    Start(SystemLanguage::Japanese);
    const auto picture = Await(repo.GetResource<Picture>("icon.png"));

    repo.ReleaseAllResources();
    EXPECT_EQ(assets->released, std::vector<std::shared_ptr<platform::Asset>>{picture});
    EXPECT_EQ(repo.GetString("Hello"), "こんにちは");

    // Loads the icon anew after the release, so that Dispose has a cached resource to give back.
    const auto again = Await(repo.GetResource<Picture>("icon.png"));
    repo.Dispose();
    EXPECT_EQ(assets->released.back(), again);
    // Hello survived ReleaseAllResources but not Dispose, so the same lookup now logs an error and
    // returns "".
    LogCapture::Current().ExpectError("GetString:");
    EXPECT_EQ(repo.GetString("Hello"), "");
}

TEST(RepositoryWithoutPlatform, InitializeFailsWithItsReason) {
    LocalizeResourceRepository repo;
    // SetPlatform was not called. The failure arrives inside the returned task and is thrown when
    // Result is read, not by the call to Initialize itself.
    auto task = repo.Initialize();
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), platform::InvalidOperationException);
    EXPECT_FALSE(repo.isInitialized());
}

}  // namespace
