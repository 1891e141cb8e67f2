/*
 * Keeps one process-wide handler that failed assertions are passed to, falling back to a log line
 * and abort while it is empty.
 */
#include "engine/core/Assert.h"

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace eng {
namespace {
AssertHandler& handler() {
    static AssertHandler h;
    return h;
}
}  // namespace

AssertHandler setAssertHandler(AssertHandler h) {
    AssertHandler old = std::move(handler());
    handler() = std::move(h);
    return old;
}

void assertFailed(std::string_view condition, std::string_view message, std::string_view file,
                  int line) {
    // A handler that returns lets the caller run on past its failed check.
    if (handler()) {
        handler()(condition, message, file, line);
        return;
    }
    logError(std::string("assertion failed: ") + std::string(message) + " (" +
             std::string(condition) + " at " + std::string(file) + ":" + std::to_string(line) + ")");
    std::abort();
}

}  // namespace eng
