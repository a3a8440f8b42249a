#pragma once
// Workers for the job wrappers under test, so their jobs really run off the
// test's thread, as they do in the game.
#include "platform/jobs/JobSystem.h"

namespace ty::test {

inline JobSystem& TestJobs() {
    static JobSystem jobs(2);
    return jobs;
}

}  // namespace ty::test
