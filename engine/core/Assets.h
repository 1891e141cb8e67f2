#pragma once
// The asset library: loads data files under the data folder by relative path through loaders that
// subsystems install per asset type, and keeps what it loaded so each path is read once.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace eng {

class AssetLibrary {
public:
    // fullPath is the file on disk; a loader fills error and returns null when the data is bad.
    template <class A>
    using Loader = std::function<std::shared_ptr<A>(const std::string& fullPath, std::string& error)>;

    void setRoot(std::string dataFolder) { root_ = std::move(dataFolder); }
    const std::string& root() const { return root_; }
    // Another folder searched after the root (generated assets of the build).
    void addSearchFolder(std::string folder) { extra_.push_back(std::move(folder)); }
    // The file a relative path names, searching the root then the extra folders; the root's
    // candidate when none exists. Never throws: a name the file system cannot look up counts as
    // absent here (reading it then fails).
    std::string resolve(const std::string& relative) const;
    // The same, but empty with why set when the name cannot be looked up at all: longer than the
    // file system allows, or through a loop of symbolic links.
    std::string lookUp(const std::string& relative, std::string& why) const;
    // True for a path inside the data folder: relative, not empty, and no ".." part.
    static bool isSafeRelative(const std::string& path);

    template <class A>
    void setLoader(Loader<A> loader) {
        loaders_[typeid(A)] = [loader](const std::string& full, const std::string&, std::string& err) -> std::shared_ptr<void> {
            return loader(full, err);
        };
    }
    // A loader that gets the relative name instead of the file (assets made from other assets).
    template <class A>
    void setNamedLoader(Loader<A> loader) {
        loaders_[typeid(A)] = [loader](const std::string&, const std::string& relative, std::string& err) -> std::shared_ptr<void> {
            return loader(relative, err);
        };
    }
    template <class A>
    bool hasLoader() const { return loaders_.count(typeid(A)) != 0; }

    // Null with error set when there is no loader, the path escapes the data folder or the
    // loader refuses the file.
    template <class A>
    std::shared_ptr<A> load(const std::string& path, std::string* error = nullptr) {
        std::string err;
        auto p = std::static_pointer_cast<A>(loadErased(typeid(A), path, err));
        if (!p && error) *error = err;
        return p;
    }
    // Registers an asset made in code under a name so that fields can refer to it.
    template <class A>
    void put(const std::string& path, std::shared_ptr<A> asset) { putErased(typeid(A), path, asset); }

    // The path an asset was loaded or put under, or "" for an asset made in code.
    static std::string pathOf(const void* asset);
    void clear() { cache_.clear(); }

private:
    std::shared_ptr<void> loadErased(std::type_index type, const std::string& path, std::string& error);
    void putErased(std::type_index type, const std::string& path, std::shared_ptr<void> asset);
    std::string root_ = "assets";
    std::vector<std::string> extra_;
    std::map<std::type_index, std::function<std::shared_ptr<void>(const std::string&, const std::string&, std::string&)>> loaders_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache_;
};

}  // namespace eng
