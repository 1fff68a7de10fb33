#pragma once
// The record-level reader: parses one stream from its header up to its message end into a Graph.
//
// It is strict and bounded, since the bytes come from a file anyone can edit: every length is checked against
// the bytes left before anything is allocated for it, unknown or misplaced records are refused, each object id
// may be defined once, every reference must name an object of the stream, libraries and class layouts must be
// defined before they are used, records nest inside member values at most kMaxNesting deep, the graph may
// take at most kMaxGraphBytes of memory, and streams over kMaxStreamBytes are refused outright. Bytes after the
// message end are ignored.

#include "save/nrbf/Graph.h"
#include "save/nrbf/Result.h"

#include <cstdint>
#include <span>

namespace nrbf {

Result<Graph> Read(std::span<const std::uint8_t> stream);

}  // namespace nrbf
