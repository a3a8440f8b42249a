#pragma once
// A growable buffer of plain values that jobs can share; the handle and Dispose()
// rules are those of NativeArray. Length and capacity live in the shared buffer,
// so an Add through one handle is seen by all. Growing moves the elements:
// pointers and spans taken earlier are then stale. Not thread-safe: one job at a
// time may change a list.
#include <algorithm>
#include <span>
#include <type_traits>

#include "platform/jobs/NativeBuffer.h"

namespace ty {

template <class T>
class NativeList {
    static_assert(std::is_trivially_copyable_v<T>,
                  "NativeList holds plain values only (trivially copyable)");

public:
    // Not created: Add and Resize need a list made with NativeList(capacity).
    NativeList() = default;
    explicit NativeList(int capacity) {
        TY_ASSERT(capacity >= 0, "NativeList capacity must be >= 0");
        auto* h = new detail::NativeHeader<T>;
        h->data = detail::AllocateNative<T>(capacity, NativeInit::Uninitialized);
        h->capacity = capacity;
        ref_ = detail::NativeRef<T>(h);
    }

    bool IsCreated() const { return ref_ && !ref_->disposed; }
    int Length() const { return ref_ ? ref_->length : 0; }
    int Capacity() const { return ref_ ? ref_->capacity : 0; }

    T& operator[](int i) const {
        CheckLive();
        TY_DEBUG_ASSERT(i >= 0 && i < Length(), "NativeList index out of range");
        return ref_->data[i];
    }
    T* Data() const {
        if (!ref_) return nullptr;
        CheckLive();
        return ref_->data;
    }
    std::span<T> AsSpan() const { return {Data(), static_cast<size_t>(Length())}; }

    void Add(const T& value) const {
        Header& h = Live();
        if (h.length == h.capacity) Grow(h, h.length + 1);
        h.data[h.length++] = value;
    }
    void AddRange(std::span<const T> values) const {
        Header& h = Live();
        if (values.empty()) return;
        // `values` may lie inside this list: re-aim it if growing moves the elements.
        const T* src = values.data();
        const int n = static_cast<int>(values.size());
        if (h.length + n > h.capacity) {
            if (src >= h.data && src < h.data + h.length) {
                const auto offset = src - h.data;
                Grow(h, h.length + n);
                src = h.data + offset;
            } else {
                Grow(h, h.length + n);
            }
        }
        std::memmove(static_cast<void*>(h.data + h.length), src, values.size_bytes());
        h.length += n;
    }
    // Keeps the capacity.
    void Clear() const { Live().length = 0; }
    // New elements are zero unless `init` says otherwise.
    void Resize(int length, NativeInit init = NativeInit::Clear) const {
        TY_ASSERT(length >= 0, "NativeList::Resize needs length >= 0");
        Header& h = Live();
        if (length > h.capacity) Grow(h, length);
        if (length > h.length && init == NativeInit::Clear) {
            std::memset(static_cast<void*>(h.data + h.length), 0,
                        sizeof(T) * static_cast<size_t>(length - h.length));
        }
        h.length = length;
    }
    void Reserve(int capacity) const {
        Header& h = Live();
        if (capacity > h.capacity) Grow(h, capacity);
    }
    // O(1): the last element takes index i's place, so order is not kept.
    void RemoveAtSwapBack(int i) const {
        Header& h = Live();
        TY_ASSERT(i >= 0 && i < h.length, "NativeList::RemoveAtSwapBack index out of range");
        h.data[i] = h.data[h.length - 1];
        --h.length;
    }

    // Frees the buffer for every handle; harmless when already disposed or not created.
    void Dispose() {
        if (!ref_ || ref_->disposed) return;
        detail::FreeNative(ref_->data);
        ref_->data = nullptr;
        ref_->length = 0;
        ref_->capacity = 0;
        ref_->disposed = true;
    }

    bool operator==(const NativeList& o) const { return ref_.get() == o.ref_.get(); }

private:
    using Header = detail::NativeHeader<T>;

    void CheckLive() const {
        TY_DEBUG_ASSERT(!(ref_ && ref_->disposed),
                        "NativeList used after Dispose(); dispose only after its last use");
    }
    // Changing a list that does not exist is misuse in every build.
    Header& Live() const {
        TY_ASSERT(ref_, "NativeList not created; construct it with NativeList(capacity)");
        TY_ASSERT(!ref_->disposed,
                  "NativeList used after Dispose(); dispose only after its last use");
        return *ref_.get();
    }
    static void Grow(Header& h, int needed) {
        int capacity = std::max({needed, h.capacity * 2, 4});
        T* data = detail::AllocateNative<T>(capacity, NativeInit::Uninitialized);
        if (h.length > 0) {
            std::memcpy(static_cast<void*>(data), h.data,
                        sizeof(T) * static_cast<size_t>(h.length));
        }
        detail::FreeNative(h.data);
        h.data = data;
        h.capacity = capacity;
    }

    detail::NativeRef<T> ref_;
};

}  // namespace ty
