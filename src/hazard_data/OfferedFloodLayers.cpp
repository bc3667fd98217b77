/*
 * Turns the JSON list of offered layers into an OfferedFloodLayers value and checks it on the way.
 * Load reads the whole file and hands the text to Parse, which takes the entries in file order and
 * has ParseId and ParseName check the fields. The first fault ends the reading with an exception,
 * so a caller gets a complete list or none. An empty list is valid and offers nothing.
 */
#include "hazard_data/OfferedFloodLayers.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/core/Exceptions.h"
#include "platform/core/PathUtility.h"

namespace QUVO_Base {
namespace {

// Each of these must be present in every entry. Their order here becomes the order of the parsed
// name, whatever the order in the file, and other languages in the file are ignored.
constexpr const char* kLanguages[] = {"English", "Chinese", "Korean", "Japanese"};

// Gives messages such as "floodLayers.json: layers[2]: id is missing", with entries counted from
// 0.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw platform::FormatException(std::string(OfferedFloodLayers::kFileName) + ": " + where + ": " + what);
}

HazardLayerId ParseId(const nlohmann::json& entry, const std::string& where) {
    const auto it = entry.find("id");
    if (it == entry.end()) {
        Fail(where, "id is missing");
    }
    // A layer id names the package file and the buttons, so it is a whole number that is not the invalid -1.
    if (!it->is_number_integer() || it->get<std::int64_t>() < 0 ||
        it->get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
        Fail(where, "id is not a layer id (a whole number from 0 to 2147483647)");
    }
    return HazardLayerId(static_cast<int>(it->get<std::int64_t>()));
}

LanguageTexts ParseName(const nlohmann::json& entry, const std::string& where) {
    const auto it = entry.find("name");
    if (it == entry.end() || !it->is_object()) {
        Fail(where, "name is not an object of texts by language");
    }
    LanguageTexts name;
    for (const char* language : kLanguages) {
        const auto text = it->find(language);
        if (text == it->end() || !text->is_string() || text->get<std::string>().empty()) {
            Fail(where, std::string("name.") + language + " is not a text");
        }
        name[language] = text->get<std::string>();
    }
    return name;
}

}  // namespace

OfferedFloodLayers OfferedFloodLayers::Load(const std::string& packagedAssetsPath) {
    std::ifstream in(platform::JoinPath(packagedAssetsPath, kFileName), std::ios::binary);
    // A file that exists but cannot be opened ends here as well and counts as offering nothing.
    if (!in) {
        return {};
    }
    return Parse({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
}

OfferedFloodLayers OfferedFloodLayers::Parse(const std::string& text) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw platform::FormatException(std::string(kFileName) + ": " + e.what());
    }
    // The checks run left to right, so "layers" is looked up only in an object known to contain
    // it.
    if (!json.is_object() || !json.contains("layers") || !json["layers"].is_array()) {
        throw platform::FormatException(std::string(kFileName) + ": layers is not a list");
    }
    OfferedFloodLayers offered;
    std::set<int> seen;
    const auto& entries = json["layers"];
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string where = "layers[" + std::to_string(i) + "]";
        if (!entries[i].is_object()) {
            Fail(where, "not an object");
        }
        const HazardLayerId id = ParseId(entries[i], where);
        if (!seen.insert(id.value()).second) {
            Fail(where, "id " + id.ToString() + " is offered twice");
        }
        offered.layers.push_back({id, ParseName(entries[i], where)});
    }
    return offered;
}

}  // namespace QUVO_Base
