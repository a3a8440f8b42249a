/*
 * Checks the array and list handles that jobs use to share memory. Copies of a handle refer to one
 * buffer, so writes, growth and Dispose through one copy show in the others, and the buffer is
 * also freed when the last handle goes. The tests walk through that life cycle: creation, filling,
 * copying, disposal, and use afterwards. Misuse is expected to abort with a message, tested in
 * child processes; index and stale-read checks are tested only when TY_DEBUG_CHECKS is defined.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "platform/jobs/JobSystem.h"
#include "platform/jobs/NativeArray.h"
#include "platform/jobs/NativeList.h"

namespace ty {
namespace {

// A three-byte element, so 1000 of them take 3000 bytes and a wrong element size in the clearing
// code would show up.
struct Cell {
    uint8_t a, b, c;
};

TEST(NativeArray, NotCreatedUntilAllocated) {
    NativeArray<int> a;
    EXPECT_FALSE(a.IsCreated());
    EXPECT_EQ(a.Length(), 0);
    EXPECT_EQ(a.Data(), nullptr);
    EXPECT_TRUE(a.AsSpan().empty());
    a.Dispose();  // nothing to free

    // An array of length zero still counts as created, unlike a default handle, and has to be
    // disposed to change that.
    NativeArray<int> empty(0);
    EXPECT_TRUE(empty.IsCreated());
    EXPECT_EQ(empty.Length(), 0);
    empty.Dispose();
    EXPECT_FALSE(empty.IsCreated());
}

TEST(NativeArray, ClearInitZeroesAndCopiesRoundTrip) {
    NativeArray<Cell> cells(1000);
    ASSERT_EQ(cells.Length(), 1000);
    for (int i = 0; i < cells.Length(); ++i) {
        // The OR is zero only if all three bytes are zero.
        ASSERT_EQ(cells[i].a | cells[i].b | cells[i].c, 0) << i;
    }
    cells.Dispose();

    std::vector<int> src(37);
    // Fills 5, 6, 7 and so on, so the last of the 37 elements is 5 + 36 = 41.
    std::iota(src.begin(), src.end(), 5);
    NativeArray<int> a = NativeArray<int>::FromSpan(src);
    ASSERT_EQ(a.Length(), 37);
    EXPECT_EQ(a[0], 5);
    EXPECT_EQ(a[36], 41);
    std::vector<int> back(37);
    a.CopyTo(back);
    EXPECT_EQ(back, src);

    std::vector<int> other(37, -1);
    a.CopyFrom(other);
    EXPECT_EQ(a[20], -1);
    a.Dispose();
}

TEST(NativeArray, CopiesShareTheBufferAndItsDisposal) {
    NativeArray<float> a(4);
    NativeArray<float> b = a;
    b[2] = 3.5f;
    EXPECT_EQ(a[2], 3.5f);
    EXPECT_EQ(a.Data(), b.Data());
    EXPECT_TRUE(a == b);

    NativeArray<float> c;
    c = b;
    // c received its buffer by assignment from b, yet a and b must both report it gone: the
    // created state lives with the buffer, not in each handle.
    c.Dispose();
    EXPECT_FALSE(a.IsCreated());
    EXPECT_FALSE(b.IsCreated());
    EXPECT_EQ(a.Length(), 0);
    a.Dispose();  // second dispose, through another handle: harmless
    c.Dispose();
    EXPECT_FALSE(c.IsCreated());
}

TEST(NativeArray, MovedFromHandleIsNotCreated) {
    NativeArray<int> a(3);
    NativeArray<int> b = std::move(a);
    EXPECT_FALSE(a.IsCreated());  // NOLINT(bugprone-use-after-move): moved-from state is defined
    EXPECT_TRUE(b.IsCreated());
    b.Dispose();
}

TEST(NativeArray, JobsWriteThroughCapturedCopies) {
    // The jobs' copies outlive nothing: never disposing `out` must still free it (ASan checks).
    JobSystem jobs(3);
    // Skips the zero fill, so the loop below must write every element before a job reads one.
    NativeArray<int> in(500, NativeInit::Uninitialized);
    for (int i = 0; i < in.Length(); ++i) in[i] = i;
    NativeArray<int64_t> out(500);
    JobHandle h = jobs.ScheduleParallelFor(in.Length(), 16,
                                           [in, out](int i) { out[i] = int64_t{in[i]} * in[i]; });
    // Has to come before in.Dispose(), because the jobs read from that buffer.
    h.Complete();
    in.Dispose();
    for (int i = 0; i < out.Length(); ++i) ASSERT_EQ(out[i], int64_t{i} * i);
}

TEST(NativeList, AddGrowsAndKeepsContents) {
    NativeList<int> list(2);
    EXPECT_TRUE(list.IsCreated());
    EXPECT_EQ(list.Length(), 0);
    EXPECT_EQ(list.Capacity(), 2);
    for (int i = 0; i < 100; ++i) list.Add(i * 3);
    ASSERT_EQ(list.Length(), 100);
    EXPECT_GE(list.Capacity(), 100);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(list[i], i * 3);
    list.Dispose();
}

TEST(NativeList, AddRangeIncludingItsOwnElements) {
    // Starting from capacity zero checks that growth doesn't rely on multiplying the old capacity
    // alone.
    NativeList<int> list(0);
    const int first[] = {1, 2, 3};
    list.AddRange(first);
    list.AddRange(list.AsSpan());  // grows while reading from itself
    EXPECT_EQ(std::vector<int>(list.AsSpan().begin(), list.AsSpan().end()),
              (std::vector<int>{1, 2, 3, 1, 2, 3}));
    list.AddRange(std::span<const int>{});
    EXPECT_EQ(list.Length(), 6);
    list.Dispose();
}

TEST(NativeList, RemoveResizeAndClear) {
    NativeList<int> list(8);
    for (int i = 0; i < 4; ++i) list.Add(i);
    // The last element moves into the gap, so 0, 1, 2, 3 becomes 0, 3, 2 and the order is not
    // kept.
    list.RemoveAtSwapBack(1);
    EXPECT_EQ(std::vector<int>(list.AsSpan().begin(), list.AsSpan().end()),
              (std::vector<int>{0, 3, 2}));
    list.RemoveAtSwapBack(2);  // the last one
    EXPECT_EQ(list.Length(), 2);
    EXPECT_EQ(list[1], 3);

    list[0] = 9;
    // Slot 1 held 3 before this shrink, so finding zero there after growing again shows that
    // Resize clears slots it brings back.
    list.Resize(1);
    list.Resize(20);  // grows past capacity; new elements are zero
    ASSERT_EQ(list.Length(), 20);
    EXPECT_EQ(list[0], 9);
    for (int i = 1; i < 20; ++i) ASSERT_EQ(list[i], 0) << i;

    const int capacity = list.Capacity();
    list.Clear();
    EXPECT_EQ(list.Length(), 0);
    EXPECT_EQ(list.Capacity(), capacity);
    list.Dispose();
}

TEST(NativeList, CopiesShareLengthAndDisposal) {
    // With capacity 1, the second Add below is sure to need a larger buffer.
    NativeList<int> a(1);
    NativeList<int> b = a;
    b.Add(4);
    b.Add(5);  // regrows through b; a must see the moved buffer
    EXPECT_EQ(a.Length(), 2);
    EXPECT_EQ(a[1], 5);
    EXPECT_EQ(a.Data(), b.Data());

    a.Dispose();
    EXPECT_FALSE(b.IsCreated());
    EXPECT_EQ(b.Length(), 0);
    EXPECT_EQ(b.Capacity(), 0);
    b.Dispose();
    a.Dispose();
}

TEST(NativeList, UndisposedListIsFreedWithItsLastHandle) {
    // Under ASan a leak here fails the run.
    NativeList<double> list(1);
    {
        NativeList<double> copy = list;
        // The added elements must survive the end of this scope, since list still holds the same
        // buffer.
        for (int i = 0; i < 50; ++i) copy.Add(i);
    }
    EXPECT_EQ(list.Length(), 50);
}

TEST(NativeBufferDeathTest, ChangingAMissingListOrMismatchedCopyAborts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    NativeList<int> never;
    EXPECT_DEATH(never.Add(1), "not created");
    NativeList<int> disposed(4);
    disposed.Dispose();
    // Growing calls abort in this test outside the debug-only block, with a different message for
    // a list never created and one already disposed.
    EXPECT_DEATH(disposed.Add(1), "after Dispose");
    NativeArray<int> a(3);
    const int two[] = {1, 2};
    // The statement runs in a child process, so a is untouched here and is still disposed below.
    EXPECT_DEATH(a.CopyFrom(two), "exactly Length");
    a.Dispose();
}

#ifdef TY_DEBUG_CHECKS
TEST(NativeBufferDeathTest, DebugBuildsCatchUseAfterDisposeAndBadIndices) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    NativeArray<int> a(3);
    NativeArray<int> copy = a;
    a.Dispose();
    // The check must work through the copy, although Dispose was called on the other handle.
    EXPECT_DEATH(copy[0] = 1, "used after Dispose");
    EXPECT_DEATH((void)copy.Data(), "used after Dispose");
    EXPECT_DEATH((void)copy.AsSpan(), "used after Dispose");

    NativeArray<int> live(3);
    EXPECT_DEATH((void)live[3], "out of range");
    EXPECT_DEATH((void)live[-1], "out of range");
    live.Dispose();

    NativeList<int> list(2);
    list.Add(1);
    // The capacity is 2 but the length is 1, so index 1 lies inside the buffer and must still be
    // refused: the bound is the length.
    EXPECT_DEATH((void)list[1], "out of range");
    NativeList<int> listCopy = list;
    list.Dispose();
    EXPECT_DEATH((void)listCopy[0], "used after Dispose");
}
#endif

}  // namespace
}  // namespace ty
