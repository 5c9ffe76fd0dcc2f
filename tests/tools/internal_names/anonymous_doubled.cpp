// A helper of an anonymous namespace with a name of its own.
namespace {

int doubled(long value) {
    return static_cast<int>(value * 2);
}

} // namespace

int secondScaled() {
    return doubled(2);
}
