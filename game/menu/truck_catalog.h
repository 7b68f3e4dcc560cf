#pragma once
// The garage's six trucks as read from assets/trucks.json: the name shown under each
// truck and its price in coins, in garage order (truck index 0 first).
//
// File format (every field required; unknown fields are refused):
//   { "about": "...",                                  optional note
//     "trucks": [                                      exactly six entries
//       { "template": "Voltrak1", "name": "Voltrak Hauler", "price": 0 }, ... ] }
// Entry i must name the template "Voltrak<i + 1>": the template's name is also the
// truck's lock key in the saved progress, so a swapped entry would sell one truck at
// another's price. Prices are whole coins, 0 to 100000000.
//
// A bad file throws TruckCatalogError with one line naming the file, the entry and the
// field: "trucks.json: truck 3: price: expected an integer, found a string".

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace hh {

class TruckCatalogError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TruckListing {
    std::string templateName;  // "Voltrak1".."Voltrak6"
    std::string name;          // shown in the garage
    int32_t price = 0;         // coins
};

struct TruckCatalog {
    std::string file;                   // where it was read from
    std::vector<TruckListing> trucks;   // six entries, truck index 0 first

    std::vector<int32_t> Prices() const;
    std::vector<std::string> Names() const;
};

inline constexpr int32_t kMaxTruckPrice = 100000000;

// The shipped file (trucks.json in the data folder).
std::string TruckCatalogPath();
// Reads and checks a truck file. Throws TruckCatalogError.
TruckCatalog LoadTruckCatalog(const std::string& path);
// Checks JSON text; `fileName` is what error lines call the file.
TruckCatalog ParseTruckCatalog(const std::string& jsonText, const std::string& fileName);
// The shipped file, read once per process. Throws TruckCatalogError.
const TruckCatalog& ShippedTruckCatalog();

}  // namespace hh
