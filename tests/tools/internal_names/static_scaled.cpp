// A file-scope helper of internal linkage.
static int scaled(int value) {
    return value * 3 + 1;
}

int firstScaled() {
    return scaled(2);
}
