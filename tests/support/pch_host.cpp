// Carries a precompiled header that the test binaries of one kind reuse.
int main() { return 0; }
