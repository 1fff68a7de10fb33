// <execinfo.h> for the web toolchain, which has none: a page cannot walk its own wasm stack, so a backtrace has
// no frames there (--alloc-causes then counts allocations without saying where they came from).
#pragma once

static inline int backtrace(void** frames, int depth) {
    (void)frames;
    (void)depth;
    return 0;
}
