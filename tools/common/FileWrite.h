#pragma once
// Files the asset tools make: written beside the target and renamed over it, so a build stopped
// half-way never leaves a torn file that looks up to date.

#include <string>
#include <string_view>

namespace tools {

// bytes: the whole file, written as is. False (and no file left behind) when it cannot be made.
bool writeFileReplacing(const std::string& path, std::string_view bytes);

}  // namespace tools
