#pragma once
// A file's bytes as the tests compare them: the whole file, empty when it cannot be opened.
#include <fstream>
#include <iterator>
#include <string>

namespace testsupport {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace testsupport
