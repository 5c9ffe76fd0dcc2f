// A class of an anonymous namespace with a virtual base: its destructor has
// virtual thunks, which carry no lines of their own.
namespace {

struct SBase {
    virtual ~SBase() = default;
    int base = 1;
};

struct SDerived : virtual SBase {
    ~SDerived() override { base = 0; }
};

} // namespace

int thunkedBase() {
    SBase* made = new SDerived;
    int const value = made->base;
    delete made;
    return value;
}
