/*
 * Keeps one process-wide map from name to maker and result; Register fills it, Get runs a maker at
 * most once per registration, and a counter rises with every Register, a name's first included.
 */
#include "engine/render/texture_library.h"

#include <map>
#include <memory>

namespace hh {
namespace {

struct Entry {
    TextureLibrary::Maker make;
    std::unique_ptr<TextureData> made;
    bool tried = false;
};

std::map<std::string, Entry>& Entries() {
    static std::map<std::string, Entry> entries;
    return entries;
}

uint64_t& RevisionCounter() {
    static uint64_t revision = 0;
    return revision;
}

}  // namespace

void TextureLibrary::Register(const std::string& name, Maker make) {
    // Frees any texture already made under this name, so pointers Get returned for it dangle.
    Entries()[name] = Entry{std::move(make), nullptr, false};
    ++RevisionCounter();
}

bool TextureLibrary::Has(const std::string& name) { return Entries().count(name) != 0; }

const TextureData* TextureLibrary::Get(const std::string& name) {
    auto it = Entries().find(name);
    if (it == Entries().end()) return nullptr;
    Entry& e = it->second;
    if (!e.tried) {
        // Set before the maker runs, so a failed one is not retried until registered again.
        e.tried = true;
        TextureData d = e.make ? e.make() : TextureData{};
        // A 2 by 3 texture must hold exactly 24 bytes; the cast makes the product size_t, not int.
        if (d.width > 0 && d.height > 0 && d.rgba.size() == static_cast<size_t>(d.width) * d.height * 4)
            e.made = std::make_unique<TextureData>(std::move(d));
    }
    return e.made.get();
}

uint64_t TextureLibrary::Revision() { return RevisionCounter(); }

}  // namespace hh
