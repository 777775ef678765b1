#pragma once

#include <cstddef>
#include <functional>

namespace qorvin {

// Work on one item, given its index; made once per thread, so it may hold what a thread must
// not share (a libzip handle, buffers).
using ItemWork = std::function<void(std::size_t index)>;

// The threads that file work on `items` items spreads over: one per core it may use
// (fileWorkCores()), at most four (past that the disk, not the CPU, sets the pace), and never
// more than there are items.
std::size_t fileWorkThreadsFor(std::size_t items);

// Runs the work on every index in [0, count) on `threads` threads, the calling one among them,
// each taking the next index as it finishes one. After a failure the items before the failed
// one still finish (as they would have, one after another) and later ones are not started; the
// earliest failure is the one thrown. The other threads inherit the caller's scheduling
// priority. Blocking.
void forEachInParallel(std::size_t count, std::size_t threads,
                       const std::function<ItemWork()> &makeWork);

} // namespace qorvin
