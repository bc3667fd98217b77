// hazardmap-menu-icons ICONS.json ASSETS_DIR FONT.ttf CODEPOINTS OUT_DIR
//
// Renders every picture that ICONS.json lists, for every language folder of ASSETS_DIR that has a strings.json,
// into OUT_DIR/<Language>/menu/<name>.png (and <name>_sel.png, the selected look). Glyphs are named as in the icon
// font's list of code points (lines of the form "name": hex,); captions are string keys of the language's table.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QRegularExpression>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "MenuIconPainter.h"

namespace {

using nlohmann::json;

constexpr const char* kLanguages[] = {"English", "Chinese", "Korean", "Japanese"};

// Ends the program at once with code 1, so callers need no return after it. Pictures written
// before the failure stay on disk.
[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "hazardmap-menu-icons: %s\n", message.c_str());
    std::exit(1);
}

json ReadJson(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    if (!in) {
        Fail("cannot read " + path.toStdString());
    }
    // With exceptions turned off, a syntax error gives a discarded value, which is tested below to
    // name the file in the message.
    json value = json::parse(in, nullptr, false);
    if (value.is_discarded()) {
        Fail(path.toStdString() + " is no JSON");
    }
    return value;
}

std::map<std::string, char32_t> ReadCodepoints(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Fail("cannot read " + path.toStdString());
    }
    std::map<std::string, char32_t> codepoints;
    // Searches the whole text for pairs instead of parsing it, because the bare hexadecimal
    // numbers are not valid JSON. The entry "home": e88a, yields the name home and the code
    // 0xe88a.
    const QRegularExpression line("\"([a-z0-9_]+)\"\\s*:\\s*([0-9a-fA-F]+)");
    auto matches = line.globalMatch(QString::fromUtf8(file.readAll()));
    while (matches.hasNext()) {
        const auto match = matches.next();
        // emplace keeps the first entry when a name occurs twice.
        codepoints.emplace(match.captured(1).toStdString(), match.captured(2).toUInt(nullptr, 16));
    }
    return codepoints;
}

void Write(const QImage& image, const QString& path) {
    // The folder is created first, with its parents; an existing one is fine. If that fails, no
    // save is attempted.
    if (!QDir().mkpath(QFileInfo(path).path()) || !image.save(path, "PNG")) {
        Fail("cannot write " + path.toStdString());
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Five arguments plus the program name.
    if (argc != 6) {
        Fail("usage: hazardmap-menu-icons ICONS.json ASSETS_DIR FONT.ttf CODEPOINTS OUT_DIR");
    }
    // Must be set before the application object is created, since that is when Qt loads its
    // platform plugin. The offscreen one needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Has to exist before fonts are loaded or text is drawn.
    QGuiApplication app(argc, argv);
    const json icons = ReadJson(argv[1]);
    const QString assets = QString::fromLocal8Bit(argv[2]);
    const int fontId = QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[3]));
    if (fontId < 0) {
        Fail(std::string("cannot load the icon font ") + argv[3]);
    }
    // A loaded font is selected by its family name, so the first family found in the file is
    // looked up here.
    const QFont iconFont(QFontDatabase::applicationFontFamilies(fontId).value(0));
    const auto codepoints = ReadCodepoints(QString::fromLocal8Bit(argv[4]));
    const QString out = QString::fromLocal8Bit(argv[5]);
    const MenuIconPainter painter(iconFont, QColor(QString::fromStdString(icons.value("accent", "#2A6BBF"))));
    for (const char* language : kLanguages) {
        const QString table = assets + "/" + language + "/strings.json";
        if (!QFile::exists(table)) {
            continue;
        }
        const json strings = ReadJson(table);
        for (const json& icon : icons.at("icons")) {
            const std::string name = icon.at("name");
            const auto glyph = codepoints.find(icon.at("glyph").get<std::string>());
            if (glyph == codepoints.end()) {
                Fail(name + ": the font has no glyph " + icon.at("glyph").dump());
            }
            const std::string key = icon.value("caption", "");
            const QString caption = QString::fromStdString(strings.value(key, ""));
            // An icon without a caption key is drawn without text, but a key that is given must
            // have a text in every language processed; an empty text counts as missing.
            if (!key.empty() && caption.isEmpty()) {
                Fail(std::string(language) + "/strings.json has no " + key + " for " + name);
            }
            const QString base = out + "/" + language + "/menu/" + QString::fromStdString(name);
            const std::string look = icon.value("look", "both");
            if (look == "both") {
                Write(painter.Paint(glyph->second, caption, false), base + ".png");
                Write(painter.Paint(glyph->second, caption, true), base + "_sel.png");
            } else {
                // A single look goes to the plain name without _sel, even when it is the selected
                // one. A value other than "both" or "selected" gives the normal look.
                Write(painter.Paint(glyph->second, caption, look == "selected"), base + ".png");
            }
        }
    }
    return 0;
}
