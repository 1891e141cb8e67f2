#pragma once
// Where a backend keeps its GPU copy of a mesh, texture or shader. The resource owns the slot; the
// slot remembers which backend made its data and frees it only while that backend (and its GL
// context) is alive, so assets may outlive the renderer without touching a dead context.

#include <cstdint>
#include <memory>

namespace eng {

class GpuResource {
public:
    virtual ~GpuResource() = default;
    // Frees the GPU objects; called only while the owning backend is alive.
    virtual void release() = 0;
};

class GpuSlot {
public:
    GpuSlot() = default;
    ~GpuSlot() { reset(); }
    // A copied resource starts without GPU data of its own.
    GpuSlot(const GpuSlot&) {}
    GpuSlot& operator=(const GpuSlot&) { reset(); return *this; }

    // The data made by this owner, or null (none yet, or made by another backend).
    template <class T>
    T* get(const std::shared_ptr<int>& owner) const {
        if (!data_ || owner_.owner_before(owner) || owner.owner_before(owner_)) return nullptr;
        return static_cast<T*>(data_.get());
    }
    void set(const std::shared_ptr<int>& owner, std::unique_ptr<GpuResource> data) {
        reset();
        owner_ = owner;
        data_ = std::move(data);
    }
    void reset() {
        if (data_ && !owner_.expired()) data_->release();
        data_.reset();
        owner_.reset();
    }

private:
    std::weak_ptr<int> owner_;
    std::unique_ptr<GpuResource> data_;
};

}  // namespace eng
