/*
 * Finds the game's data folder and builds paths inside it. AssetDir passes the override, the
 * environment and the program's path to FindAssetDir, which settles on one candidate and has
 * Missing test it against the required files. The result is kept in a static string, so later
 * calls skip the disk until SetAssetDirOverride clears it.
 */
#include "engine/core/asset_dir.h"

#include <cstdlib>
#include <filesystem>

namespace hh {

namespace fs = std::filesystem;

#ifndef HH_DATA_FROM_PROGRAM
#define HH_DATA_FROM_PROGRAM "../share/games/hitchhaul"
#endif

namespace {

std::string& Override() {
    static std::string dir;
    return dir;
}

std::string& Found() {
    static std::string dir;
    return dir;
}

std::string RunningProgram() {
    std::error_code ec;
    // On Linux this link names the running executable. Where it cannot be read, the empty result
    // makes FindAssetDir throw unless an override or the environment names the folder.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

// Empty when `dir` holds every required file, else what is missing there.
std::string Missing(const fs::path& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return "no such folder";
    std::string missing;
    for (const std::string& f : RequiredAssetFiles()) {
        // With two files absent the text reads "missing trucks.json, sounds"; exists() accepts
        // files and folders alike.
        if (!fs::exists(dir / f, ec)) missing += (missing.empty() ? "missing " : ", ") + f;
    }
    return missing;
}

}  // namespace

const std::vector<std::string>& RequiredAssetFiles() {
    static const std::vector<std::string> files = {"missions.json", "trucks.json", "lang/English.json",
                                                   "lang/Chinese.json", "sounds"};
    return files;
}

const std::string& DataFromProgram() {
    static const std::string path = HH_DATA_FROM_PROGRAM;
    return path;
}

std::string FindAssetDir(const std::string& override, const std::string& environment, const std::string& exe,
                         const std::string& fromProgram) {
    auto check = [](const fs::path& dir, const std::string& origin) {
        const std::string missing = Missing(dir);
        if (!missing.empty())
            throw AssetDirError("the game's data folder " + dir.string() + " (" + origin + ") is not usable: " +
                                missing);
        return fs::weakly_canonical(dir).string();
    };
    if (!override.empty()) return check(override, "from --assets");
    if (!environment.empty()) return check(environment, "from HITCHHAUL_ASSETS");
    if (exe.empty())
        throw AssetDirError("the game's data folder cannot be found: the program's own path is unknown; "
                            "give it with --assets DIR or HITCHHAUL_ASSETS");
    // Resolved as text, without touching the disk: /opt/bin/game with ../share/games/hitchhaul
    // gives /opt/share/games/hitchhaul.
    const fs::path beside = (fs::path(exe).parent_path() / fromProgram).lexically_normal();
    const std::string missing = Missing(beside);
    if (missing.empty()) return fs::weakly_canonical(beside).string();
    throw AssetDirError("the game's data folder was not found: looked in " + beside.string() + " (next to " + exe +
                        ": " + missing + "); give it with --assets DIR or HITCHHAUL_ASSETS");
}

void SetAssetDirOverride(const std::string& dir) {
    Override() = dir;
    // AssetDir hands out a reference to this string, so one kept from earlier reads empty until
    // the next lookup.
    Found().clear();
}

const std::string& AssetDir() {
    std::string& found = Found();
    // Empty means not looked up yet. If FindAssetDir throws, it stays empty and the next call
    // tries again.
    if (found.empty()) {
        const char* env = std::getenv("HITCHHAUL_ASSETS");
        found = FindAssetDir(Override(), env ? env : "", RunningProgram());
    }
    return found;
}

std::string AssetPath(const std::string& relative) { return AssetDir() + "/" + relative; }

}  // namespace hh
