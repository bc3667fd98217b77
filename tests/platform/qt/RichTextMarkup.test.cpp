/*
 * Runs a table of marked-up texts through the HTML translation, with rich text on or off, and
 * compares the whole result, so a stray character fails as well as a missing tag.
 */
#include "platform/qt/RichTextMarkup.h"

#include <gtest/gtest.h>

using platform::RichTextMarkup;

TEST(RichTextMarkupTest, TranslatesTheSubsetAndEscapesEverythingElse) {
    // The last two hex digits of an eight-digit colour are its alpha: 80 is 128 of 255. A tag
    // whose value does not parse is shown as text, with its quotes escaped too.
    const std::vector<std::tuple<const char*, bool, const char*>> cases = {
        {"<b>bold</b> <i>it</i>", true, "<b>bold</b> <i>it</i>"},
        {"<color=#FF0000>red</color>", true, "<span style=\"color:#FF0000\">red</span>"},
        {"<color=#FF000080>half</color>", true, "<span style=\"color:rgba(255,0,0,128)\">half</span>"},
        {"<size=20>big</size>", true, "<span style=\"font-size:20px\">big</span>"},
        {"a\nb", true, "a<br>b"},
        {"<script>x</script>", true, "&lt;script&gt;x&lt;/script&gt;"},
        {"<color=red>x</color>", true, "&lt;color=red&gt;x</span>"},
        {"<size=-3>x", true, "&lt;size=-3&gt;x"},
        {"<color=#FF0000\" onload=\"x>", true, "&lt;color=#FF0000&quot; onload=&quot;x&gt;"},
        {"<b>plain</b> & co", false, "&lt;b&gt;plain&lt;/b&gt; &amp; co"},
        {"unclosed <b", true, "unclosed &lt;b"},
    };
    for (const auto& [text, rich, html] : cases) {
        EXPECT_EQ(RichTextMarkup::ToHtml(text, rich), html) << text;
    }
}
