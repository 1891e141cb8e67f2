/*
 * Turns an asset type and a relative name into a shared object. A load asks the cache first, then
 * checks the name, finds the loader, locates the file and records the result. Results go into the
 * library's own cache and into a table from address to name that all libraries share; the mutex
 * guards that table only, not the cache or the loaders.
 */
#include "engine/core/Assets.h"

#include <filesystem>
#include <mutex>
#include <unordered_map>

namespace eng {

namespace {
std::mutex& pathMutex() {
    static std::mutex m;
    return m;
}
std::unordered_map<const void*, std::string>& pathTable() {
    static std::unordered_map<const void*, std::string> t;
    return t;
}

}  // namespace

// Data files are named relative to the data folder; nothing may climb out of it.
bool AssetLibrary::isSafeRelative(const std::string& p) {
    // The test goes by whole parts: 'a/../b' is refused although it ends up inside the folder,
    // while 'a..b/c' passes.
    if (p.empty() || p.front() == '/') return false;
    for (const auto& part : std::filesystem::path(p))
        if (part == "..") return false;
    return true;
}

std::string AssetLibrary::lookUp(const std::string& relative, std::string& why) const {
    why.clear();
    const std::filesystem::path first = std::filesystem::path(root_) / relative;
    auto present = [&](const std::filesystem::path& p) {
        // Absent is no error; a name too long or a loop of links is, and stops the search.
        std::error_code ec;
        const bool there = std::filesystem::exists(p, ec);
        if (ec) why = ec.message();
        return there;
    };
    if (present(first)) return first.string();
    for (const auto& dir : extra_) {
        // An error on one candidate ends the search, so later folders are not tried and the result
        // is empty.
        if (!why.empty()) break;
        const auto p = std::filesystem::path(dir) / relative;
        if (present(p)) return p.string();
    }
    return why.empty() ? first.string() : std::string();
}

std::string AssetLibrary::resolve(const std::string& relative) const {
    std::string why;
    std::string full = lookUp(relative, why);
    return full.empty() ? (std::filesystem::path(root_) / relative).string() : full;
}

std::string AssetLibrary::pathOf(const void* asset) {
    std::lock_guard lock(pathMutex());
    auto it = pathTable().find(asset);
    return it == pathTable().end() ? std::string() : it->second;
}

std::shared_ptr<void> AssetLibrary::loadErased(std::type_index type, const std::string& path, std::string& error) {
    auto key = std::make_pair(type, path);
    // The cache comes before the name check, so an asset put under a name that is no safe path is
    // still found.
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    if (!isSafeRelative(path)) {
        error = "asset path '" + path + "' must be relative to the data folder";
        return nullptr;
    }
    auto loader = loaders_.find(type);
    if (loader == loaders_.end()) {
        error = "no loader for the asset type of '" + path + "'";
        return nullptr;
    }
    std::string why;
    const std::string full = lookUp(path, why);
    if (full.empty()) {
        error = "asset path '" + path.substr(0, 200) + "' cannot be looked up: " + why;
        return nullptr;
    }
    // A refusal is not remembered: the next load of the same path runs the loader again.
    std::shared_ptr<void> asset = loader->second(full, path, error);
    if (!asset) {
        if (error.empty()) error = "cannot load '" + path + "'";
        return nullptr;
    }
    putErased(type, path, asset);
    return asset;
}

void AssetLibrary::putErased(std::type_index type, const std::string& path, std::shared_ptr<void> asset) {
    {
        std::lock_guard lock(pathMutex());
        // An asset put under two names reports the later one.
        pathTable()[asset.get()] = path;
    }
    cache_[std::make_pair(type, path)] = std::move(asset);
}

}  // namespace eng
