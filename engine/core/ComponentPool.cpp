// Size-class pools behind Component's operator new. Components are made and destroyed on the main
// thread only, so the pools take no lock.
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/Component.h"

// Under the address sanitizer every component gets memory of its own, so that a component read
// after it was freed is reported instead of silently reading whatever the pool put there next.
#if defined(__SANITIZE_ADDRESS__)
#define SEA_POOL_COMPONENTS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SEA_POOL_COMPONENTS 0
#endif
#endif
#ifndef SEA_POOL_COMPONENTS
#define SEA_POOL_COMPONENTS 1
#endif

namespace eng {

namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kMaxPooled = 1024;
constexpr std::size_t kClasses = kMaxPooled / kGranule;
constexpr std::size_t kChunkBytes = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct Pools {
    FreeBlock* free[kClasses] = {};
    char* cursor[kClasses] = {};
    char* end[kClasses] = {};
    std::vector<void*> chunks;
    ~Pools() {
        for (void* c : chunks) std::free(c);
    }
};

Pools& pools() {
    // Never destroyed: components of static engines may be freed during exit.
    static Pools* p = new Pools;
    return *p;
}

std::size_t classOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

}  // namespace

void* Component::operator new(std::size_t size) {
    if (!SEA_POOL_COMPONENTS || size == 0 || size > kMaxPooled) return ::operator new(size);
    Pools& p = pools();
    std::size_t c = classOf(size);
    if (FreeBlock* b = p.free[c]) {
        p.free[c] = b->next;
        return b;
    }
    std::size_t blockBytes = (c + 1) * kGranule;
    if (p.cursor[c] == nullptr || p.cursor[c] + blockBytes > p.end[c]) {
        void* chunk = std::aligned_alloc(64, kChunkBytes);
        if (!chunk) throw std::bad_alloc();
        p.chunks.push_back(chunk);
        p.cursor[c] = static_cast<char*>(chunk);
        p.end[c] = p.cursor[c] + kChunkBytes;
    }
    void* out = p.cursor[c];
    p.cursor[c] += blockBytes;
    return out;
}

void Component::operator delete(void* ptr, std::size_t size) noexcept {
    if (!ptr) return;
    if (!SEA_POOL_COMPONENTS || size == 0 || size > kMaxPooled) {
        ::operator delete(ptr);
        return;
    }
    Pools& p = pools();
    std::size_t c = classOf(size);
    auto* b = static_cast<FreeBlock*>(ptr);
    b->next = p.free[c];
    p.free[c] = b;
}

}  // namespace eng
