#pragma once
// Fail-soft checks where outside data meets the code: files, settings, script
// arguments, and the wiring of scenes and templates. A failed check logs a
// warning with what was wrong, where (function, source line, and the object
// for a component) and what was done instead; the caller goes on with a safe
// value. Misuse by code is TY_ASSERT instead, and an absence that is normal by
// design (an optional manager, an unset optional field) is tested silently.
//
// A check warns once per call site and record, so a fault met every frame is
// logged once. The first argument names the record: a WarnOnce the caller
// owns, an Engine (its own record), or a component (`this`: its engine's
// record; the line also names the component's object). Nothing is shared
// between engines.
//
//   TY_FAIL_NULL(ctx, ptr, what)                      returns when ptr is absent
//   TY_FAIL_NULL_V(ctx, ptr, value, what)             ... returning value
//   TY_FAIL_INDEX(ctx, index, size, what)             returns unless 0 <= index < size
//   TY_FAIL_INDEX_V(ctx, index, size, value, what)    ... returning value
//   TY_WARN_ONCE(ctx, text)                           logs text the first time only
//   TY_WARN_ONCE_PER(ctx, key, text)                  ... the first time for each key
//
// `what` says what was wrong in the game's terms; the text of TY_WARN_ONCE is
// logged as given and is only built when it is logged.
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/core/Log.h"

namespace ty {

class Component;
class Engine;

// The warnings already given, by call site and key. One thread at a time: its owner's.
class WarnOnce {
public:
    // True the first time for this site and key.
    bool First(const void* site, std::string_view key = {});
    void Clear() { seen_.clear(); }

private:
    std::set<std::pair<const void*, std::string>, std::less<>> seen_;
};

// A check's place in the source; one static per check, so its address is the site.
struct FailSite {
    const char* file;
    int line;
    const char* function;
};

// The record a check writes to, and the component it reports about, if any.
struct FailContext {
    WarnOnce& warnings;
    const Component* component = nullptr;
};
inline FailContext FailContextOf(WarnOnce& warnings) { return {warnings}; }
// The engine's record (main thread only).
FailContext FailContextOf(Engine& engine);
// The component's engine's record (main thread only).
FailContext FailContextOf(const Component* component);

namespace failsoft {

// Logs "<what> (<fault>); <function> <done> [<file>:<line>, on '<object>']" once per site.
void Report(const FailContext& ctx, const FailSite& site, std::string_view what,
            std::string_view fault, std::string_view done);
void ReportAbsent(const FailContext& ctx, const FailSite& site, std::string_view expression,
                  std::string_view what, std::string_view done);
void ReportIndex(const FailContext& ctx, const FailSite& site, std::string_view expression,
                 long long index, long long size, std::string_view what, std::string_view done);

// True unless 0 <= index < size, for any mix of signed and unsigned integers.
template <class I, class N>
constexpr bool Outside(I index, N size) {
    static_assert(std::is_integral_v<I> && std::is_integral_v<N>, "indices are integers");
    if constexpr (std::is_signed_v<I>)
        if (index < 0) return true;
    if constexpr (std::is_signed_v<N>)
        if (size <= 0) return true;
    return static_cast<unsigned long long>(index) >= static_cast<unsigned long long>(size);
}

}  // namespace failsoft
}  // namespace ty

#define TY_FAIL_SITE_(name) \
    static constexpr ::ty::FailSite name { __FILE__, __LINE__, __func__ }

#define TY_FAIL_NULL_IMPL_(ctx, ptr, what, done, ...)                                         \
    do {                                                                                      \
        if (!(ptr)) {                                                                         \
            TY_FAIL_SITE_(tyFailSite_);                                                       \
            ::ty::failsoft::ReportAbsent(::ty::FailContextOf(ctx), tyFailSite_, #ptr, (what), \
                                         done);                                               \
            return __VA_ARGS__;                                                               \
        }                                                                                     \
    } while (0)

#define TY_FAIL_NULL(ctx, ptr, what) TY_FAIL_NULL_IMPL_(ctx, ptr, what, "did nothing")
#define TY_FAIL_NULL_V(ctx, ptr, value, what) \
    TY_FAIL_NULL_IMPL_(ctx, ptr, what, "returned " #value, value)

#define TY_FAIL_INDEX_IMPL_(ctx, index, size, what, done, ...)                          \
    do {                                                                                \
        const auto tyIndex_ = (index);                                                  \
        const auto tySize_ = (size);                                                    \
        if (::ty::failsoft::Outside(tyIndex_, tySize_)) {                               \
            TY_FAIL_SITE_(tyFailSite_);                                                 \
            ::ty::failsoft::ReportIndex(::ty::FailContextOf(ctx), tyFailSite_, #index,  \
                                        static_cast<long long>(tyIndex_),               \
                                        static_cast<long long>(tySize_), (what), done); \
            return __VA_ARGS__;                                                         \
        }                                                                               \
    } while (0)

#define TY_FAIL_INDEX(ctx, index, size, what) \
    TY_FAIL_INDEX_IMPL_(ctx, index, size, what, "did nothing")
#define TY_FAIL_INDEX_V(ctx, index, size, value, what) \
    TY_FAIL_INDEX_IMPL_(ctx, index, size, what, "returned " #value, value)

#define TY_WARN_ONCE_PER(ctx, key, text)                                  \
    do {                                                                  \
        TY_FAIL_SITE_(tyFailSite_);                                       \
        if (::ty::FailContextOf(ctx).warnings.First(&tyFailSite_, (key))) \
            ::ty::Log::Warning(text);                                     \
    } while (0)

#define TY_WARN_ONCE(ctx, text) TY_WARN_ONCE_PER(ctx, std::string_view{}, text)
