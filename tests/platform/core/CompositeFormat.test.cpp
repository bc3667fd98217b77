/*
 * Pins CompositeFormat with a table of formats, arguments and expected texts, and with a list of
 * formats that must throw FormatException.
 */
#include <gtest/gtest.h>

#include "platform/core/CompositeFormat.h"
#include "platform/core/Exceptions.h"

using platform::CompositeFormat;
using platform::FormatArg;

// Halves go away from zero: 2.25 gives 2.3 and -0.5 gives -1. A value that rounds to zero loses
// its sign, so -0.001 gives 0.00. A positive width pads on the left, a negative one on the right.
TEST(CompositeFormat, WritesArgumentsAsTheirFormatsSay) {
    struct Case {
        const char* format;
        std::vector<FormatArg> args;
        const char* text;
    } cases[] = {
        {"Error:AppMain Initialize:{0}", {"boom"}, "Error:AppMain Initialize:boom"},
        {"{1}-{0}-{1}", {1, "b"}, "b-1-b"},
        {"{0:0.00} km", {1.234567}, "1.23 km"},
        {"{0:0.0}|{1:0}|{2:F0}", {2.25f, 9.5, -0.5}, "2.3|10|-1"},
        {"{0:0.##}", {2.5}, "2.5"},
        {"{0:#,0}", {1234567}, "1,234,567"},
        {"{0:0.00}", {99.999}, "100.00"},
        {"{0:Q}", {"text ignores formats"}, "text ignores formats"},
        {"{0:F1}|{0:N0}|{1:D3}", {12345.67, 7}, "12345.7|12,346|007"},
        {"{0}", {35.74321f}, "35.74321"},
        {"{0}", {0.1}, "0.1"},
        {"{0} {1}", {true, false}, "True False"},
        {"{{{0}}}", {5}, "{5}"},
        {"[{0,4}][{0,-4}]", {7}, "[   7][7   ]"},
        {"{0:0.00}", {-0.001}, "0.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompositeFormat(c.format, c.args), c.text) << c.format;
    }
}

TEST(CompositeFormat, MismatchedOrMalformedPlaceholdersFail) {
    // With the single argument 1.5, "{1}" points past the end. "{0:Q}" fails for a number,
    // although a text argument accepts it above.
    for (const char* format : {"{1}", "{0", "a}b", "{x}", "{}", "{0:Q}"}) {
        EXPECT_THROW(CompositeFormat(format, {1.5}), platform::FormatException) << format;
    }
}
