// A helper of an anonymous namespace of the same name as the other source's
// static one. After that source in one unity source, the call with an int
// takes the other's, an exact match (7 where 4 is meant); the call with a
// long keeps this one in use, and nothing warns.
namespace {

int scaled(long value) {
    return static_cast<int>(value * 2);
}

} // namespace

int secondScaled() {
    return scaled(2);
}

int secondScaledLong() {
    return scaled(2L);
}
