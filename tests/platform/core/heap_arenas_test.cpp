#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/core/ProcessMemory.h"

namespace ty {
namespace {

// In a fresh child, eight threads allocate at once (as the job workers do); the
// child exits with the number of heaps the allocator made for them.
int HeapsAfterEightThreads(bool limit) {
    const pid_t child = fork();
    if (child == 0) {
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
        _exit(HeapArenaCount());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(HeapArenas, ACapKeepsConcurrentThreadsToThatManyHeaps) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers bring their own allocator";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    GTEST_SKIP() << "the sanitizers bring their own allocator";
#endif
#endif
    const int capped = HeapsAfterEightThreads(true);
    ASSERT_NE(capped, 100) << "the allocator refused the cap";
    EXPECT_GE(capped, 1);
    EXPECT_LE(capped, 2);
    // Without the cap the same threads get heaps of their own.
    EXPECT_GT(HeapsAfterEightThreads(false), 2);
}

}  // namespace
}  // namespace ty
