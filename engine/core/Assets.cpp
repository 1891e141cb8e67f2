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

// Data files are named relative to the data folder; nothing may climb out of it.
bool safeRelative(const std::string& p) {
    if (p.empty() || p.front() == '/') return false;
    for (const auto& part : std::filesystem::path(p))
        if (part == "..") return false;
    return true;
}
}  // namespace

std::string AssetLibrary::resolve(const std::string& relative) const {
    std::filesystem::path first = std::filesystem::path(root_) / relative;
    if (std::filesystem::exists(first)) return first.string();
    for (const auto& dir : extra_) {
        auto p = std::filesystem::path(dir) / relative;
        if (std::filesystem::exists(p)) return p.string();
    }
    return first.string();
}

std::string AssetLibrary::pathOf(const void* asset) {
    std::lock_guard lock(pathMutex());
    auto it = pathTable().find(asset);
    return it == pathTable().end() ? std::string() : it->second;
}

std::shared_ptr<void> AssetLibrary::loadErased(std::type_index type, const std::string& path, std::string& error) {
    auto key = std::make_pair(type, path);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    if (!safeRelative(path)) {
        error = "asset path '" + path + "' must be relative to the data folder";
        return nullptr;
    }
    auto loader = loaders_.find(type);
    if (loader == loaders_.end()) {
        error = "no loader for the asset type of '" + path + "'";
        return nullptr;
    }
    std::shared_ptr<void> asset = loader->second(resolve(path), path, error);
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
        pathTable()[asset.get()] = path;
    }
    cache_[std::make_pair(type, path)] = std::move(asset);
}

}  // namespace eng
