#pragma once
// Misuse by code: the message says how to fix the caller. Active in every build,
// since a broken invariant in a game engine corrupts far more than it costs to check.
#include <cstdio>
#include <cstdlib>

#define TY_ASSERT(cond, msg)                                                                     \
    do {                                                                                         \
        if (!(cond)) {                                                                           \
            std::fprintf(stderr, "%s:%d: assertion failed: %s: %s\n", __FILE__, __LINE__, #cond, \
                         msg);                                                                   \
            std::abort();                                                                        \
        }                                                                                        \
    } while (0)

// Checks only in debug and sanitizer builds (hot paths such as buffer indexing).
#if defined(TY_DEBUG_CHECKS)
#define TY_DEBUG_ASSERT(cond, msg) TY_ASSERT(cond, msg)
#else
#define TY_DEBUG_ASSERT(cond, msg) ((void)0)
#endif
