#pragma once
// A progress bar on one terminal line, redrawn with a carriage return. Drawn only
// when the stream is a terminal; the closing line is always written.
#include <ostream>
#include <string>

namespace ty::app {

class ProgressLine {
public:
    // `terminal` decides whether the bar is drawn at all (see StderrIsTerminal()).
    ProgressLine(std::ostream& out, std::string label, bool terminal);
    void Update(int done, int total);
    // Ends the bar's line (when drawn) and writes `summary` on its own line.
    void Finish(const std::string& summary);
    // Ends the bar's line, if drawn, so that what follows starts on a line of its own.
    void EndLine();

private:
    std::ostream& out_;
    std::string label_;
    bool terminal_;
    bool drawn_ = false;
    int lastPercent_ = -1;
};

bool StderrIsTerminal();

}  // namespace ty::app
