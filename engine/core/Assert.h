#pragma once
// Programmer mistakes assert with a sentence that names the fix. The handler is replaceable so
// tests can check that misuse is caught without aborting the test process.

#include <functional>
#include <string_view>

namespace eng {

using AssertHandler = std::function<void(std::string_view condition, std::string_view message,
                                         std::string_view file, int line)>;

// Installs a handler and returns the previous one. The default logs the message and aborts.
AssertHandler setAssertHandler(AssertHandler handler);
void assertFailed(std::string_view condition, std::string_view message, std::string_view file,
                  int line);

}  // namespace eng

#define ENG_ASSERT(cond, message)                                        \
    do {                                                                 \
        if (!(cond)) ::eng::assertFailed(#cond, message, __FILE__, __LINE__); \
    } while (0)
