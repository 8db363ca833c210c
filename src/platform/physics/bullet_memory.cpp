// Bullet's memory: every Bullet allocation (bodies, shapes, collision objects, broadphase proxies
// and tree nodes, its arrays) goes through Bullet's aligned allocator, which is set here, before
// main, to one that keeps freed small blocks in lists by size and hands them out again. A body
// rebuilt (a zombie laid as a corpse, a pooled bullet shown again) then takes back the blocks
// its last build left, and a warm physics step allocates nothing from the heap.
// Under AddressSanitizer blocks go straight back to the heap, so that a use after free inside
// Bullet is still caught.
#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>

#include "platform/physics/physics_internal.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZDAYS_BULLET_RECYCLES 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZDAYS_BULLET_RECYCLES 0
#endif
#endif
#ifndef ZDAYS_BULLET_RECYCLES
#define ZDAYS_BULLET_RECYCLES 1
#endif

namespace zd {

namespace {

// Every block starts with a 16-byte header, so the caller's part stays 16-byte aligned; a block
// of a size class holds its class's bytes after it.
constexpr size_t kHeader = 16;
constexpr size_t kStep = 16;       // size classes every 16 bytes...
constexpr size_t kClasses = 64;    // ...up to 1 KiB; bigger blocks are not kept
constexpr uint32_t kBig = 0xffff;  // the class of a block not kept

struct alignas(16) Header {
    uint32_t size_class;  // 1..kClasses, or kBig
    uint32_t offset;      // bytes from the block's start to the caller's part
};
static_assert(sizeof(Header) == kHeader);

struct FreeBlock {
    FreeBlock* next;
};

std::mutex g_lock;
FreeBlock* g_free[kClasses + 1] = {};

Header* header_of(void* p) {
    return reinterpret_cast<Header*>(static_cast<unsigned char*>(p) - kHeader);
}

void* big_alloc(size_t size, size_t alignment) {
    const size_t offset = alignment > kHeader ? alignment : kHeader;
    auto* block = static_cast<unsigned char*>(
        ::operator new(offset + size, std::align_val_t(offset), std::nothrow));
    if (!block) return nullptr;
    void* p = block + offset;
    *header_of(p) = {kBig, static_cast<uint32_t>(offset)};
    return p;
}

void* bullet_alloc(size_t size, int alignment) {
    const size_t align = alignment > 0 ? static_cast<size_t>(alignment) : kStep;
    const size_t size_class = (size + kStep - 1) / kStep;
    if (!ZDAYS_BULLET_RECYCLES || align > kHeader || size_class > kClasses || size_class == 0)
        return big_alloc(size, align);
    {
        std::lock_guard<std::mutex> hold(g_lock);
        if (FreeBlock* b = g_free[size_class]) {
            g_free[size_class] = b->next;
            return b;
        }
    }
    auto* block = static_cast<unsigned char*>(
        ::operator new(kHeader + size_class * kStep, std::align_val_t(kHeader), std::nothrow));
    if (!block) return nullptr;
    void* p = block + kHeader;
    *header_of(p) = {static_cast<uint32_t>(size_class), static_cast<uint32_t>(kHeader)};
    return p;
}

void bullet_free(void* p) {
    if (!p) return;
    Header* h = header_of(p);
    if (h->size_class == kBig) {
        const size_t offset = h->offset;
        ::operator delete(static_cast<unsigned char*>(p) - offset, std::align_val_t(offset));
        return;
    }
    std::lock_guard<std::mutex> hold(g_lock);
    auto* b = static_cast<FreeBlock*>(p);
    b->next = g_free[h->size_class];
    g_free[h->size_class] = b;
}

// Set before main: Bullet must free every block with the allocator that made it.
const bool g_installed = [] {
    btAlignedAllocSetCustomAligned(bullet_alloc, bullet_free);
    return true;
}();

}  // namespace

bool bullet_memory_installed() {
    return g_installed;
}

}  // namespace zd
