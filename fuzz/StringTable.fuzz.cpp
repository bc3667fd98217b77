// String tables ship with the app but are edited by translators: reading any bytes either yields a table whose
// keys and texts are all well-formed UTF-8, or an exception of the JSON reader or a FormatException.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <span>
#include <utf8.h>

#include "localisation/StringTableReader.h"
#include "platform/core/EngineLog.h"
#include "platform/core/Exceptions.h"

using PelmoLib::Localize::StringTableReader;

namespace {

bool WellFormed(const std::string& text) { return utf8::find_invalid(text.begin(), text.end()) == text.end(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (platform::EngineLog::SetConsoleEnabled(false), true);
    (void)quiet;
    try {
        for (const auto& [key, text] : StringTableReader::Read(std::span(data, size), "Japanese/strings.json")) {
            if (!WellFormed(key) || !WellFormed(text)) {
                std::abort();
            }
        }
    } catch (const nlohmann::json::exception&) {
        // Not JSON: the language is left without strings.
    } catch (const platform::FormatException&) {
        // Not an object of strings: the same.
    }
    return 0;
}
