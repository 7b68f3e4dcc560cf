/*
 * Picks the one font file that text is drawn with. A path given by the caller is checked and then
 * returned or refused with FontError; it never falls through to the search. Without one, the
 * browser build takes the font packed with the game's data, while other builds query fontconfig in
 * up to three rounds, each passing MatchFile its own test. The first accepted match is returned,
 * so the order of the rounds is the order of preference.
 */
#include "engine/render/font_locator.h"

#if !defined(__EMSCRIPTEN__)
#include <fontconfig/fontconfig.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/core/asset_dir.h"

namespace hh {
namespace {

// Find tries these from first to last. The closing null ends its loop, so new names go before it.
const char* const kFamilies[] = {
    "WenQuanYi Micro Hei", "Noto Sans CJK SC", "Noto Sans SC", "Source Han Sans SC",
    "WenQuanYi Zen Hei", "Droid Sans Fallback", "AR PL UMing CN", nullptr,
};

#if !defined(__EMSCRIPTEN__)
struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

// The file of the best match for `pattern`, when fontconfig's choice satisfies `accept`.
template <class Accept>
bool MatchFile(FcConfig* config, FcPattern* pattern, Accept accept, FontFile& out) {
    // FcFontMatch needs both substitutions made first: they apply the configuration's rules and
    // fill in the properties the pattern leaves open.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(config, pattern, &result));
    if (!match || result != FcResultMatch) return false;
    // fontconfig answers with its nearest font, however unlike the request, so a match alone
    // proves nothing until `accept` has looked at it.
    if (!accept(match.get())) return false;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file) return false;
    int index = 0;
    // When the pattern has no index, `index` stays 0, the first face.
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
    // `file` points into the match and dies with it, so the path is copied here.
    out.path = reinterpret_cast<const char*>(file);
    out.faceIndex = index;
    // `out` is already filled when this returns false, so callers may use it only after true.
    return std::filesystem::exists(out.path);
}
#endif

}  // namespace

const char* const* FontLocator::PreferredFamilies() { return kFamilies; }

FontFile FontLocator::Find(const std::string& overridePath) {
    if (!overridePath.empty()) {
        std::error_code ec;
        const std::filesystem::file_status st = std::filesystem::status(overridePath, ec);
        if (!std::filesystem::exists(st)) throw FontError("font file not found: " + overridePath);
        // On Linux fopen can open a directory for reading, so the test below would not catch one.
        if (!std::filesystem::is_regular_file(st))
            throw FontError(overridePath + " is not a font: it is not a regular file");
        if (std::FILE* f = std::fopen(overridePath.c_str(), "rb")) {
            std::fclose(f);
        } else {
            throw FontError("font file " + overridePath + " cannot be read: " + std::strerror(errno));
        }
#if !defined(__EMSCRIPTEN__)
        // fontconfig reads the file as the text drawing will: no face in it, no font.
        int faces = 0;
        // Face 0 is queried because that is the face returned below. The pattern belongs to the
        // caller and must be destroyed.
        FcPattern* face = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(overridePath.c_str()), 0, nullptr, &faces);
        if (!face) throw FontError(overridePath + " is not a font: no typeface could be read from it");
        FcPatternDestroy(face);
#endif
        return FontFile{overridePath, 0};
    }
#if defined(__EMSCRIPTEN__)
    // The page brings its font with the game's data (cut down to the characters the
    // game shows); there is nothing to look up by name in a browser.
    const std::string bundled = AssetDir() + "/fonts/hitchhaul-ui.ttf";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(bundled, ec))
        throw FontError("the page's font is missing from its data: " + bundled);
    return FontFile{bundled, 0};
#else
    if (!FcInit()) throw FontError("fontconfig could not be initialised; no font to draw text with");
    FcConfig* config = FcConfigGetCurrent();
    FontFile found;

    // A family counts only when fontconfig returns that very family, not a substitute.
    for (const char* const* fam = kFamilies; *fam; ++fam) {
        PatternPtr p(FcPatternCreate());
        FcPatternAddString(p.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(*fam));
        const std::string wanted = *fam;
        // A font may carry several family names, so each is compared until fontconfig has no more.
        auto sameFamily = [&](FcPattern* m) {
            for (int i = 0;; ++i) {
                FcChar8* f = nullptr;
                if (FcPatternGetString(m, FC_FAMILY, i, &f) != FcResultMatch) return false;
                if (wanted == reinterpret_cast<const char*>(f)) return true;
            }
        };
        if (MatchFile(config, p.get(), sameFamily, found)) return found;
    }
    {
        PatternPtr p(FcPatternCreate());
        FcLangSet* lang = FcLangSetCreate();
        FcLangSetAdd(lang, reinterpret_cast<const FcChar8*>("zh-cn"));
        FcPatternAddLangSet(p.get(), FC_LANG, lang);
        // `have` still belongs to the pattern and is not freed. The same language listed for
        // another territory is accepted too.
        auto coversChinese = [&](FcPattern* m) {
            FcLangSet* have = nullptr;
            return FcPatternGetLangSet(m, FC_LANG, 0, &have) == FcResultMatch &&
                   FcLangSetHasLang(have, reinterpret_cast<const FcChar8*>("zh-cn")) != FcLangDifferentLang;
        };
        bool ok = MatchFile(config, p.get(), coversChinese, found);
        // The pattern took its own copy of the set, so this one is freed here, before either way
        // out.
        FcLangSetDestroy(lang);
        if (ok) return found;
    }
    {
        PatternPtr p(FcPatternCreate());
        FcPatternAddBool(p.get(), FC_SCALABLE, FcTrue);
        // Last resort: the test accepts whatever matches, even a font without Chinese glyphs.
        if (MatchFile(config, p.get(), [](FcPattern*) { return true; }, found)) return found;
    }
    throw FontError(
        "no usable font found: install fonts-wqy-microhei or fonts-noto-cjk, or pass --font FILE");
#endif
}

}  // namespace hh
