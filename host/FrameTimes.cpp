/*
 * Writes a row of timings for each frame and keeps running totals beside it, which close prints as
 * the last line. A record call without an open file returns at once and counts nothing, so open
 * has to succeed first.
 */
#include "FrameTimes.h"

#include <utility>

namespace host {

bool FrameTimes::open(const std::string& path) {
    _file.reset(std::fopen(path.c_str(), "w"));
    if (!_file) return false;
    std::fputs("# frame total input swap update queue visit draw after release decodes late pace cause\n",
               _file.get());
    return true;
}

const char* FrameTimes::causeOf(double inputMs, const engine::Director::StepTimes& step, uint64_t decodes) {
    if (decodes > 0) return "decode";
    const std::pair<const char*, double> phases[] = {
        {"input", inputMs},    {"swap", step.swap}, {"update", step.update}, {"queue", step.queue},
        {"visit", step.visit}, {"draw", step.draw}, {"after", step.after},   {"release", step.release},
    };
    const auto* longest = &phases[0];
    // Strictly greater, so on a tie the earlier phase in the table wins, and a frame of all zeros
    // is put down to "input".
    for (const auto& phase : phases)
        if (phase.second > longest->second) longest = &phase;
    return longest->first;
}

void FrameTimes::record(int frame, double inputMs, const engine::Director::StepTimes& step, uint64_t decodes,
                        uint64_t late, double paceMs) {
    if (!_file) return;
    const double total = inputMs + step.total();
    const bool over = total > kBudgetMs;
    // Late textures count as decodes here, so a frame that only waited for one is still put down
    // to "decode".
    const char* cause = over ? causeOf(inputMs, step, decodes + late) : "-";
    std::fprintf(_file.get(), "%d %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f %llu %llu %.3f %s\n", frame,
                 total, inputMs, step.swap, step.update, step.queue, step.visit, step.draw, step.after,
                 step.release, static_cast<unsigned long long>(decodes),
                 static_cast<unsigned long long>(late), paceMs, cause);
    ++_frames;
    if (over) {
        ++_over;
        ++_overByCause[cause];
    }
    if (total > _longest) {
        _longest = total;
        _longestFrame = frame;
        // Worked out again because `cause` is "-" for a frame within the budget, and the longest
        // frame may well be one of those.
        _longestCause = causeOf(inputMs, step, decodes + late);
    }
}

bool FrameTimes::close() {
    // Ownership leaves the pointer here so that fclose runs once and its result can be read. A
    // second close, or one without an open, finds null and counts as success.
    FILE* f = _file.release();
    if (!f) return true;
    std::fprintf(f, "# frames %d, over %.0f ms: %d", _frames, kBudgetMs, _over);
    const char* separator = " (";
    for (const auto& entry : _overByCause) {
        std::fprintf(f, "%s%s %d", separator, entry.first.c_str(), entry.second);
        separator = ", ";
    }
    if (!_overByCause.empty()) std::fputs(")", f);
    std::fprintf(f, ", longest %.3f ms at frame %d (%s)\n", _longest, _longestFrame,
                 _longestFrame < 0 ? "-" : _longestCause.c_str());
    // Asked before fclose, after which the stream may not be touched. fclose flushes what is left
    // and can fail by itself, so both results count.
    const bool failed = std::ferror(f) != 0;
    return std::fclose(f) == 0 && !failed;
}

} // namespace host
