#pragma once
// Diverts the process's stderr (file descriptor 2) into a temporary file
// while it lives, for C libraries that print their own diagnostics there
// (ALSA and OpenAL Soft probing for a sound card). Finish() puts stderr back
// and returns what was written. Process-wide: use it only where no other
// thread is writing to stderr. Captures nest. Without a temporary file it
// captures nothing and stderr stays as it was.
#include <string>

namespace ty {

class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();  // Finish(), discarding the text
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Restores stderr and returns the captured text; empty on later calls.
    std::string Finish();

private:
    int saved_ = -1;        // the original stderr, duplicated
    void* file_ = nullptr;  // FILE* of the temporary file
};

}  // namespace ty
