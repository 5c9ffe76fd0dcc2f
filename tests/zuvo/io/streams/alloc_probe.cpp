// The probe of the largest allocation, shared with the language-pack tests.
#include "rsf/alloc_probe.cpp"
