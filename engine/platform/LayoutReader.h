#pragma once
// Builds a node tree from a layout file: an XML property list whose root dictionary has
// "root", a node dictionary (assets/ccbi/README.md describes the format for the people
// who write layouts).
//
// Positions, sizes and label widths that are not marked relative are multiplied by the
// resolution scale; relative ones are fractions of the parent's content size (the
// window's for the root). Scales, rotations and anchors are taken as written. Menu items
// come without callbacks: the caller binds them after reading.
//
// Faults never crash: a missing or malformed file gives null and one log line; a sprite
// whose frame or image is missing becomes an empty sprite of size (0, 0), a label whose
// font is missing a plain node, an unknown type a plain node, each with one log line, so
// the tree keeps its shape and its tags. Parsed files are cached by full path until the
// director purges its caches. Game thread only.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"

namespace engine {

class Node;

class LayoutReader : public Ref {
public:
    static LayoutReader* create(); // autoreleased

    // 1 by default. Non-positive or non-finite scales are refused with a log line.
    void setResolutionScale(float scale);
    float getResolutionScale() const { return _resolutionScale; }

    // The file is found through the search paths. Autoreleased root, or null.
    Node* readNodeGraphFromFile(const std::string& file);
    // The same from the bytes of a file (not cached); `source` names it in log lines.
    Node* readNodeGraphFromData(const void* bytes, size_t size, const std::string& source = "layout data");

    // How many parsed files the cache holds (tests).
    static size_t getCachedFileCount();

private:
    LayoutReader() = default;

    Node* buildGraph(const ValueMap& file, const std::string& source);

    float _resolutionScale = 1.0f;
};

} // namespace engine
