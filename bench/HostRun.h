#pragma once
// The benchmarks that time the program itself: the host (SKERRIN_HOST) run headless and seeded
// with the given options in a writable folder of its own, removed afterwards; each line it writes
// (standard output and error) goes to `onLine`. True when it ended with status 0.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace bench {

template <typename OnLine> bool runHost(const std::string& options, OnLine&& onLine) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("skerrin-host-bench-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    const std::string command = std::string(SKERRIN_HOST) + " --headless --autoplay --no-java --seed 1 " +
                                options + " --writable " + folder.string() + " 2>&1";
    bool ok = false;
    if (FILE* out = ::popen(command.c_str(), "r")) {
        char line[1024];
        while (std::fgets(line, sizeof line, out))
            onLine(line);
        ok = ::pclose(out) == 0;
    }
    fs::remove_all(folder);
    return ok;
}

// The process's peak resident memory in MB from the host's last line ("resident R MB at the last
// frame, peak P MB"); false for any other line.
inline bool readPeakResident(const char* line, double& peakMb) {
    double resident = 0.0, peak = 0.0;
    if (std::sscanf(line, "skerrin: resident %lf MB at the last frame, peak %lf MB", &resident, &peak) != 2)
        return false;
    peakMb = peak;
    return true;
}

} // namespace bench
