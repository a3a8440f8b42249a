#include "app/ProgressLine.h"

#include <unistd.h>

namespace ty::app {

ProgressLine::ProgressLine(std::ostream& out, std::string label, bool terminal)
    : out_(out), label_(std::move(label)), terminal_(terminal) {}

void ProgressLine::Update(int done, int total) {
    if (!terminal_ || total <= 0) return;
    const int percent = static_cast<int>(100LL * done / total);
    if (percent == lastPercent_ && done != total) return;  // no need to redraw every frame
    lastPercent_ = percent;
    constexpr int kWidth = 30;
    const int filled = static_cast<int>(static_cast<long long>(kWidth) * done / total);
    out_ << '\r' << label_ << " [" << std::string(filled, '#') << std::string(kWidth - filled, '-')
         << "] " << percent << "% " << done << "/" << total << std::flush;
    drawn_ = true;
}

void ProgressLine::EndLine() {
    if (drawn_) out_ << '\n' << std::flush;
    drawn_ = false;
}

void ProgressLine::Finish(const std::string& summary) {
    EndLine();
    out_ << summary << '\n' << std::flush;
}

bool StderrIsTerminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace ty::app
