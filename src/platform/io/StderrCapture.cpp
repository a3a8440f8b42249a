#include "platform/io/StderrCapture.h"

#include <unistd.h>

#include <cstdio>

namespace ty {

StderrCapture::StderrCapture() {
    std::FILE* f = std::tmpfile();
    if (!f) return;
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    if (saved_ < 0 || dup2(fileno(f), STDERR_FILENO) < 0) {
        if (saved_ >= 0) close(saved_);
        saved_ = -1;
        std::fclose(f);
        return;
    }
    file_ = f;
}

StderrCapture::~StderrCapture() { Finish(); }

std::string StderrCapture::Finish() {
    if (!file_) return {};
    auto* f = static_cast<std::FILE*>(file_);
    file_ = nullptr;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
    std::string text;
    std::rewind(f);
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    std::fclose(f);
    return text;
}

}  // namespace ty
