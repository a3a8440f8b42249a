#pragma once
// Storage shared by NativeArray and NativeList: one heap block per buffer plus a
// small reference-counted header that every handle points at. Dispose() frees the
// block but keeps the header, so every other handle can tell the buffer is gone
// (and debug builds can say so). The header goes with the last handle, taking an
// undisposed block with it.
#include <atomic>
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/core/Assert.h"

namespace ty {

enum class NativeInit { Clear, Uninitialized };

namespace detail {

template <class T>
T* AllocateNative(int length, NativeInit init) {
    if (length <= 0) return nullptr;
    const size_t bytes = sizeof(T) * static_cast<size_t>(length);
    T* data = static_cast<T*>(::operator new (bytes, std::align_val_t{alignof(T)}));
    if (init == NativeInit::Clear) std::memset(static_cast<void*>(data), 0, bytes);
    return data;
}

template <class T>
void FreeNative(T* data) {
    if (data) ::operator delete (static_cast<void*>(data), std::align_val_t{alignof(T)});
}

template <class T>
struct NativeHeader {
    std::atomic<int> refs{1};
    T* data = nullptr;
    int length = 0;
    int capacity = 0;  // lists only
    bool disposed = false;
};

// Intrusive shared pointer to a header; copies are cheap and thread-safe to make
// and drop (jobs hold copies and drop them on workers).
template <class T>
class NativeRef {
public:
    NativeRef() = default;
    explicit NativeRef(NativeHeader<T>* h) : h_(h) {}
    NativeRef(const NativeRef& o) : h_(o.h_) {
        if (h_) h_->refs.fetch_add(1, std::memory_order_relaxed);
    }
    NativeRef(NativeRef&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    NativeRef& operator=(NativeRef o) noexcept {
        std::swap(h_, o.h_);
        return *this;
    }
    ~NativeRef() {
        if (h_ && h_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            if (!h_->disposed) FreeNative(h_->data);
            delete h_;
        }
    }
    NativeHeader<T>* get() const { return h_; }
    NativeHeader<T>* operator->() const { return h_; }
    explicit operator bool() const { return h_ != nullptr; }

private:
    NativeHeader<T>* h_ = nullptr;
};

}  // namespace detail
}  // namespace ty
