#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/core/ProcessMemory.h"

namespace ty {
namespace {

struct Heaps {
    int before = -1;  // heaps the child had from its parent (earlier tests' threads)
    int after = -1;
};

// In a child, eight threads allocate at once (as the job workers do); the child
// reports how many heaps the allocator had before and after.
Heaps HeapsAfterEightThreads(bool limit) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        Heaps h;
        h.before = HeapArenaCount();
        if (limit && !LimitHeapArenas(2)) _exit(100);
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([] {
                std::vector<void*> blocks;
                for (int i = 0; i < 200; ++i) blocks.push_back(std::malloc(4096));
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                for (void* b : blocks) std::free(b);
            });
        for (auto& t : threads) t.join();
        h.after = HeapArenaCount();
        const bool sent = write(pipeFds[1], &h, sizeof h) == static_cast<ssize_t>(sizeof h);
        _exit(sent ? 0 : 101);
    }
    close(pipeFds[1]);
    Heaps h;
    const bool got = read(pipeFds[0], &h, sizeof h) == static_cast<ssize_t>(sizeof h);
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    return h;
}

TEST(HeapArenas, ACapKeepsConcurrentThreadsToThatManyHeaps) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers bring their own allocator";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    GTEST_SKIP() << "the sanitizers bring their own allocator";
#endif
#endif
    const Heaps capped = HeapsAfterEightThreads(true);
    ASSERT_GE(capped.after, 1) << "the child failed or the allocator refused the cap";
    // Heaps the child inherited stay; the cap adds none past two.
    EXPECT_LE(capped.after, std::max(capped.before, 2));
    // Without the cap the same threads get heaps of their own.
    const Heaps free = HeapsAfterEightThreads(false);
    ASSERT_GE(free.after, 1);
    EXPECT_GT(free.after, std::max(free.before, 2));
}

}  // namespace
}  // namespace ty
