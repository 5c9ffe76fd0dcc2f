// Watches the sizes that operator new is asked for, to show that bad counts in a
// file are refused before anything large is allocated.
#ifndef RSF_TESTS_ALLOC_PROBE_H
#define RSF_TESTS_ALLOC_PROBE_H

#include <cstddef>

namespace rsftest {

// Forgets the largest request so far.
void resetLargestAllocation();
// The largest single request since the last reset.
size_t largestAllocation();

} // namespace rsftest

#endif
