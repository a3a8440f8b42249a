#pragma once
// A fixed-length buffer of plain values that jobs can share.
//
// A NativeArray is a handle: copying it copies the handle, not the elements, so
// a job captures the array by value and writes the caller's buffer. The buffer
// is freed by Dispose() through any handle; every handle then reads as not
// created. Nothing synchronises access: the owner must complete every job using
// the buffer before reading what it wrote or disposing it. A buffer that is
// never disposed is freed with its last handle.
//
// Debug builds (TY_DEBUG_CHECKS) abort on out-of-range indices and on use
// after Dispose().
#include <span>
#include <type_traits>

#include "platform/jobs/NativeBuffer.h"

namespace ty {

template <class T>
class NativeArray {
    static_assert(std::is_trivially_copyable_v<T>,
                  "NativeArray holds plain values only (trivially copyable)");

public:
    // Not created: Length 0, nothing to dispose.
    NativeArray() = default;
    explicit NativeArray(int length, NativeInit init = NativeInit::Clear) {
        TY_ASSERT(length >= 0, "NativeArray length must be >= 0");
        auto* h = new detail::NativeHeader<T>;
        h->data = detail::AllocateNative<T>(length, init);
        h->length = length;
        ref_ = detail::NativeRef<T>(h);
    }

    static NativeArray FromSpan(std::span<const T> src) {
        NativeArray a(static_cast<int>(src.size()), NativeInit::Uninitialized);
        a.CopyFrom(src);
        return a;
    }

    // False when never allocated or disposed through any handle.
    bool IsCreated() const { return ref_ && !ref_->disposed; }
    // 0 when not created.
    int Length() const { return ref_ ? ref_->length : 0; }

    T& operator[](int i) const {
        TY_DEBUG_ASSERT(!(ref_ && ref_->disposed),
                        "NativeArray used after Dispose(); dispose only after its last use");
        TY_DEBUG_ASSERT(i >= 0 && i < Length(), "NativeArray index out of range");
        return ref_->data[i];
    }
    // Null when not created (or empty).
    T* Data() const {
        if (!ref_) return nullptr;
        TY_DEBUG_ASSERT(!ref_->disposed,
                        "NativeArray used after Dispose(); dispose only after its last use");
        return ref_->data;
    }
    std::span<T> AsSpan() const { return {Data(), static_cast<size_t>(Length())}; }

    // Frees the buffer for every handle; harmless when already disposed or not created.
    void Dispose() {
        if (!ref_ || ref_->disposed) return;
        detail::FreeNative(ref_->data);
        ref_->data = nullptr;
        ref_->length = 0;
        ref_->disposed = true;
    }

    void CopyFrom(std::span<const T> src) const {
        TY_ASSERT(static_cast<size_t>(Length()) == src.size(),
                  "NativeArray::CopyFrom needs a source of exactly Length() elements");
        if (!src.empty()) std::memcpy(static_cast<void*>(Data()), src.data(), src.size_bytes());
    }
    void CopyTo(std::span<T> dst) const {
        TY_ASSERT(static_cast<size_t>(Length()) == dst.size(),
                  "NativeArray::CopyTo needs a destination of exactly Length() elements");
        if (!dst.empty()) std::memcpy(static_cast<void*>(dst.data()), Data(), dst.size_bytes());
    }

    // Same buffer (or both not created).
    bool operator==(const NativeArray& o) const { return ref_.get() == o.ref_.get(); }

private:
    detail::NativeRef<T> ref_;
};

}  // namespace ty
