/*
 * Checks how BasicAuthenticate builds the value of an HTTP Authorization header: user, colon and
 * password as ISO-8859-1 bytes, encoded in Base64. It returns nullopt when either part is missing
 * or empty, and throws for text that has no ISO-8859-1 form.
 */
#include "hazard_data/BasicAuthenticate.h"

#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"

using QUVO_Base::BasicAuthenticate;

TEST(BasicAuthenticateTest, EncodesUserColonPasswordAsLatin1) {
    EXPECT_EQ(BasicAuthenticate("Aladdin", "open sesame"), "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
    EXPECT_EQ(BasicAuthenticate("user", "pass"), "Basic dXNlcjpwYXNz");
    // "é" is one byte (0xE9) in ISO-8859-1, not its two UTF-8 bytes.
    EXPECT_EQ(BasicAuthenticate("Jos\xC3\xA9", "x"), "Basic Sm9z6Tp4");
}

TEST(BasicAuthenticateTest, AbsentOrEmptyCredentialsGiveNothing) {
    EXPECT_EQ(BasicAuthenticate("", "pass"), std::nullopt);
    EXPECT_EQ(BasicAuthenticate("user", ""), std::nullopt);
    EXPECT_EQ(BasicAuthenticate(std::nullopt, "pass"), std::nullopt);
    EXPECT_EQ(BasicAuthenticate("user", std::nullopt), std::nullopt);
}

TEST(BasicAuthenticateTest, RefusesCharactersOutsideLatin1WithoutEchoingThem) {
    // Two texts with characters above 0xFF, and one that ends in the middle of a UTF-8 sequence.
    for (const char* password : {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE2\x82\xAC", "bad\xC3"}) {
        try {
            BasicAuthenticate("user", std::string(password));
            FAIL() << "accepted " << password;
        } catch (const platform::ArgumentException& e) {
            // The message may end up in a log, so it must not contain the password.
            EXPECT_EQ(std::string(e.what()).find(password), std::string::npos);
        }
    }
}
