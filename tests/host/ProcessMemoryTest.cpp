// The memory lines' figures: the peak printed is never below the resident figure printed beside it.
#include <gtest/gtest.h>

#include <vector>

#include "ProcessMemory.h"

namespace {

TEST(ProcessMemory, ThePeakIsNeverBelowWhatIsResidentNow) {
    // Grow the resident set by 64 MB just before asking, as a run's last frames can.
    std::vector<char> block(64u << 20);
    for (size_t i = 0; i < block.size(); i += 4096)
        block[i] = static_cast<char>(i);
    const double resident = host::residentMegabytes();
    const double peak = host::peakResidentMegabytes();
    EXPECT_GT(resident, 64.0);
    EXPECT_GE(peak, resident);
    EXPECT_NE(block[4096], 1); // keeps the block in use
}

} // namespace
