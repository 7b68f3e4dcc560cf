/*
 * Turns the truck file's text into a checked catalogue, or throws at the first problem found.
 * Loading reads the text and hands it to ParseTruckCatalog, which checks the number of entries and
 * then passes them one by one to ReadEntry. Position carries meaning: an entry's place in the list
 * is its truck index, and Prices and Names keep that order. No partly filled catalogue reaches a
 * caller, because every failure leaves by an exception.
 */
#include "game/menu/truck_catalog.h"

#include <nlohmann/json.hpp>

#include <sstream>

#include "engine/core/asset_dir.h"
#include "game/state/data_file.h"
#include "game/state/progress_keys.h"

namespace hh {

namespace {

using nlohmann::json;

using data_file::TypeName;

// Truck numbers in messages count from 1, as the templates and lock keys do.
[[noreturn]] void Fail(const std::string& file, int index, const std::string& field, const std::string& problem) {
    std::ostringstream line;
    line << file << ": truck " << index + 1 << ": " << field << ": " << problem;
    throw TruckCatalogError(line.str());
}

// Unknown fields are looked for before required ones, so a misspelt "prize" is reported as an
// unknown field and not as a missing price.
TruckListing ReadEntry(const json& entry, const std::string& file, int index) {
    if (!entry.is_object()) Fail(file, index, "entry", std::string("expected an object, found ") + TypeName(entry));
    for (auto it = entry.begin(); it != entry.end(); ++it)
        if (it.key() != "template" && it.key() != "name" && it.key() != "price")
            Fail(file, index, it.key(), "unknown field");
    // Returns a reference into `entry`, with no copy. Fail never returns, so the end iterator is
    // not dereferenced.
    auto member = [&](const char* key) -> const json& {
        auto it = entry.find(key);
        if (it == entry.end()) Fail(file, index, key, "missing");
        return *it;
    };

    TruckListing t;
    const json& templ = member("template");
    if (!templ.is_string()) Fail(file, index, "template", std::string("expected a string, found ") + TypeName(templ));
    t.templateName = templ.get<std::string>();
    const std::string expected = progress_keys::TruckLockKey(index);
    if (t.templateName != expected)
        Fail(file, index, "template", "\"" + t.templateName + "\" where the garage expects \"" + expected + "\"");

    const json& name = member("name");
    if (!name.is_string()) Fail(file, index, "name", std::string("expected a string, found ") + TypeName(name));
    t.name = name.get<std::string>();
    if (t.name.empty()) Fail(file, index, "name", "empty");

    const json& price = member("price");
    // A price written as 5.0 is a float to the JSON library and is refused here. So is a whole
    // number too big for 64 bits, which the library also keeps as a float.
    if (!price.is_number_integer())
        Fail(file, index, "price", std::string("expected an integer, found ") + TypeName(price));
    // Read wide first: a huge number must be refused, not wrapped.
    const bool inRange = price.is_number_unsigned()
                             ? price.get<uint64_t>() <= static_cast<uint64_t>(kMaxTruckPrice)
                             : price.get<int64_t>() >= 0 && price.get<int64_t>() <= kMaxTruckPrice;
    if (!inRange) Fail(file, index, "price", price.dump() + " is outside 0.." + std::to_string(kMaxTruckPrice));
    // The range check must come first: it limits the value to 100000000, which fits in 32 bits, so
    // the cast loses nothing.
    t.price = static_cast<int32_t>(price.get<int64_t>());
    return t;
}

}  // namespace

std::vector<int32_t> TruckCatalog::Prices() const {
    std::vector<int32_t> out;
    for (const TruckListing& t : trucks) out.push_back(t.price);
    return out;
}

std::vector<std::string> TruckCatalog::Names() const {
    std::vector<std::string> out;
    for (const TruckListing& t : trucks) out.push_back(t.name);
    return out;
}

std::string TruckCatalogPath() { return AssetPath("trucks.json"); }

TruckCatalog ParseTruckCatalog(const std::string& jsonText, const std::string& fileName) {
    const json trucks = data_file::ParseListOr<TruckCatalogError>(jsonText, fileName, "trucks");
    const int count = static_cast<int>(trucks.size());
    // A list of the wrong length is refused before any entry is read, so indexes 0 to kTruckCount
    // - 1 are valid in every catalogue returned.
    if (count != progress_keys::kTruckCount)
        throw TruckCatalogError(fileName + ": trucks: expected " + std::to_string(progress_keys::kTruckCount) +
                                " entries, found " + std::to_string(count));

    TruckCatalog catalog;
    catalog.file = fileName;
    for (int i = 0; i < count; ++i) catalog.trucks.push_back(ReadEntry(trucks[i], fileName, i));
    return catalog;
}

TruckCatalog LoadTruckCatalog(const std::string& path) {
    // The path doubles as the file name, so error lines show it just as the caller gave it.
    return ParseTruckCatalog(data_file::ReadTextOr<TruckCatalogError>(path, "the truck file"), path);
}

const TruckCatalog& ShippedTruckCatalog() {
    // Loaded on the first call. If loading throws, the static stays uninitialised and the next
    // call tries again.
    static const TruckCatalog catalog = LoadTruckCatalog(TruckCatalogPath());
    return catalog;
}

}  // namespace hh
