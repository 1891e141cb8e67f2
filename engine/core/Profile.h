#pragma once
// Profiling markers: a named scope that compiles to nothing unless SEA_PROFILE is defined.

#ifdef SEA_PROFILE
#include <chrono>
#include <cstdio>
namespace eng {
struct ProfileScope {
    const char* name;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    explicit ProfileScope(const char* n) : name(n) {}
    ~ProfileScope() {
        auto us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        std::fprintf(stderr, "[profile] %s %.1f us\n", name, us);
    }
};
}  // namespace eng
#define ENG_PROFILE_CAT2(a, b) a##b
#define ENG_PROFILE_CAT(a, b) ENG_PROFILE_CAT2(a, b)
#define ENG_PROFILE_SCOPE(name) ::eng::ProfileScope ENG_PROFILE_CAT(profileScope_, __LINE__)(name)
#else
#define ENG_PROFILE_SCOPE(name) ((void)0)
#endif
