/*
 * Checks how hash keys are normalised, decoded from bytes, loaded from a text file and calculated
 * from file contents. Keys read as text lose their dashes and upper case but keep white space, so
 * a trailing newline makes two otherwise equal keys differ. Bytes that cannot be decoded and files
 * that do not exist raise different exception types. The file tests write their own input into a
 * temporary folder that is removed after each test.
 */
#include "hazard_data/HashKeyUtility.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Exceptions.h"

using PelmoLib::Utils::HashKeyUtility;

namespace {

// The span only views the caller's characters, so they must outlive it; the string literals used
// here do.
std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

class HashKeyFile : public ::testing::Test {
  protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("hashkey_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());

    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The temporary stream is closed at the end of its statement, so the content is written before
    // the path is returned. Binary mode keeps "\r\n" and byte order marks exactly as given.
    std::string Write(const std::string& name, std::string_view content) {
        const auto path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
};

}  // namespace

TEST(HashKeyUtility, NormalisesCaseAndDashesButNothingElse) {
    struct Case {
        const char* key;
        const char* formatted;
    } cases[] = {
        {"AB-CD-EF-01", "abcdef01"},
        {"abcdef01", "abcdef01"},
        {"abcdef01\n", "abcdef01\n"},
        {" ab ", " ab "},
        {"--", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HashKeyUtility::GetFormattedHashKey(c.key), c.formatted) << c.key;
    }
    EXPECT_EQ(HashKeyUtility::GetSHA256HashKeyFromBytes(Bytes("0A-1B"), HashKeyUtility::Encoding::UTF8), "0a1b");
    // The newline survives decoding, so the result is "0a1b\n" and not the bare key.
    EXPECT_NE(HashKeyUtility::GetSHA256HashKeyFromBytes(Bytes("0a1b\n"), HashKeyUtility::Encoding::UTF8), "0a1b");
}

TEST(HashKeyUtility, BytesThatAreNotUtf8FailToDecode) {
    // In order: bytes that never occur in UTF-8, a lead byte with its continuation missing, an
    // overlong form of "/", and an encoded surrogate.
    for (std::string_view bad : {std::string_view("\xFF\xFE"), std::string_view("ab\xC3"), std::string_view("\xC0\xAF"),
                                 std::string_view("\xED\xA0\x80")}) {
        EXPECT_THROW(HashKeyUtility::GetSHA256HashKeyFromBytes(Bytes(bad), HashKeyUtility::Encoding::UTF8),
                     platform::FormatException);
    }
    // A valid three-byte character comes back unchanged, so lower-casing leaves non-ASCII bytes
    // alone.
    EXPECT_EQ(HashKeyUtility::GetSHA256HashKeyFromBytes(Bytes("\xE3\x81\x82"), HashKeyUtility::Encoding::UTF8),
              "\xE3\x81\x82");
}

TEST_F(HashKeyFile, LoadDropsALeadingByteOrderMarkOnly) {
    // The literal is split because a hex escape takes every hex digit that follows: joined,
    // "\xBFAB" would be read as one escape.
    EXPECT_EQ(HashKeyUtility::LoadSHA256HashKey(Write("a.sha256",
                                                      "\xEF\xBB\xBF"
                                                      "AB-CD"),
                                                HashKeyUtility::Encoding::UTF8),
              "abcd");
    EXPECT_EQ(HashKeyUtility::LoadSHA256HashKey(Write("b.sha256", "abcd\r\n"), HashKeyUtility::Encoding::UTF8),
              "abcd\r\n");
    EXPECT_THROW(HashKeyUtility::LoadSHA256HashKey((dir / "missing").string(), HashKeyUtility::Encoding::UTF8),
                 platform::IOException);
}

TEST_F(HashKeyFile, Sha256OfFileIsLowerCaseHex) {
    // Even an empty file has a digest, so it gives a full 64-character key and not an empty
    // string.
    EXPECT_EQ(HashKeyUtility::CreateSHA256HashKeyFromFile(Write("empty", "")),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(HashKeyUtility::CreateSHA256HashKeyFromFile(Write("abc", "abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // Larger than one read buffer, so the digest spans several updates.
    EXPECT_EQ(HashKeyUtility::CreateSHA256HashKeyFromFile(Write("big", std::string(1000000, 'a'))),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    EXPECT_THROW(HashKeyUtility::CreateSHA256HashKeyFromFile((dir / "missing").string()), platform::IOException);
}
