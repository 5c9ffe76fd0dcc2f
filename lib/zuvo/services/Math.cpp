#include "zuvo/services/Math.h"

#include <climits>
#include <cmath>

#include "zuvo/services/TimeManager.h"

namespace zuvo {

// ---------------------------------------------------------------- CMath

namespace {

// The truncating remainder; by -1 it is 0 (the processor's division would trap
// for INT_MIN).
int remainder(int a, int b) {
    return b == -1 ? 0 : a % b;
}

} // namespace

int CMath::calcGCD(int a, int b) {
    if (a == 0 || b == 0) return 1;
    int r = remainder(a, b);
    while (r != 0) {
        a = b;
        b = r;
        r = remainder(a, b);
    }
    return b;
}

int CMath::roundToInt(double x) {
    double rounded = std::floor(x + 0.5);
    if (!(rounded >= static_cast<double>(INT_MIN) && rounded <= static_cast<double>(INT_MAX))) return INT_MIN;
    return static_cast<int>(rounded);
}

// ---------------------------------------------------------------- MT19937

namespace {

const int N = CMersenneTwisterRandomNumberGenerator::StateSize;
const int M = 397;
const uint32_t MatrixA = 0x9908b0dfu;
const uint32_t UpperMask = 0x80000000u;
const uint32_t LowerMask = 0x7fffffffu;

} // namespace

ZUVO_DEFINE_CLASS_GLOBAL_INSTANCE(CMersenneTwisterRandomNumberGenerator)

CMersenneTwisterRandomNumberGenerator::CMersenneTwisterRandomNumberGenerator()
    : m_state(), m_index(N + 1) {
    long long now = ITimeManager::getGlobalInstance()->getTimeMillis();
    seed(static_cast<unsigned int>(static_cast<unsigned long long>(now) & 0xffffffffu));
}

CMersenneTwisterRandomNumberGenerator::CMersenneTwisterRandomNumberGenerator(unsigned int value)
    : m_state(), m_index(N + 1) {
    seed(value);
}

CMersenneTwisterRandomNumberGenerator::CMersenneTwisterRandomNumberGenerator(CNil const&)
    : m_state(), m_index(N + 1) {}

void CMersenneTwisterRandomNumberGenerator::seed(unsigned int value) {
    m_state[0] = value;
    for (int i = 1; i < N; ++i) {
        uint32_t previous = m_state[i - 1];
        m_state[i] = 1812433253u * (previous ^ (previous >> 30)) + static_cast<uint32_t>(i);
    }
    m_index = N;
}

void CMersenneTwisterRandomNumberGenerator::seed(unsigned int const* key, int length) {
    // The mixing steps always read the first value, whatever the length says;
    // a missing key reads as the one value 0.
    static const unsigned int zero = 0;
    if (!key) key = &zero;
    if (length <= 0) length = 1;
    seed(19650218u);
    int i = 1;
    int j = 0;
    for (int k = N > length ? N : length; k > 0; --k) {
        uint32_t previous = m_state[i - 1];
        m_state[i] = (m_state[i] ^ ((previous ^ (previous >> 30)) * 1664525u)) + key[j] +
                     static_cast<uint32_t>(j);
        ++i;
        ++j;
        if (i >= N) {
            m_state[0] = m_state[N - 1];
            i = 1;
        }
        if (j >= length) j = 0;
    }
    for (int k = N - 1; k > 0; --k) {
        uint32_t previous = m_state[i - 1];
        m_state[i] = (m_state[i] ^ ((previous ^ (previous >> 30)) * 1566083941u)) - static_cast<uint32_t>(i);
        ++i;
        if (i >= N) {
            m_state[0] = m_state[N - 1];
            i = 1;
        }
    }
    m_state[0] = 0x80000000u;
    m_index = N;
}

void CMersenneTwisterRandomNumberGenerator::twist() {
    static const uint32_t mag01[2] = {0u, MatrixA};
    int k = 0;
    for (; k < N - M; ++k) {
        uint32_t y = (m_state[k] & UpperMask) | (m_state[k + 1] & LowerMask);
        m_state[k] = m_state[k + M] ^ (y >> 1) ^ mag01[y & 1u];
    }
    for (; k < N - 1; ++k) {
        uint32_t y = (m_state[k] & UpperMask) | (m_state[k + 1] & LowerMask);
        m_state[k] = m_state[k + (M - N)] ^ (y >> 1) ^ mag01[y & 1u];
    }
    uint32_t y = (m_state[N - 1] & UpperMask) | (m_state[0] & LowerMask);
    m_state[N - 1] = m_state[M - 1] ^ (y >> 1) ^ mag01[y & 1u];
    m_index = 0;
}

uint32_t CMersenneTwisterRandomNumberGenerator::generateUInt32() {
    if (m_index >= N) {
        if (m_index == N + 1) seed(5489u);
        twist();
    }
    uint32_t y = m_state[m_index++];
    y ^= (y >> 11);
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= (y >> 18);
    return y;
}

// ---------------------------------------------------------------- rectangles

namespace {

// Inclusive overlap of [s, s + size - 1] and [s2, s2 + size2 - 1], in 64 bits.
bool axisOverlaps(long long s, long long size, long long s2, long long size2) {
    long long e = s + size - 1;
    long long e2 = s2 + size2 - 1;
    long long low2 = s2 < e2 ? s2 : e2;
    long long high2 = s2 < e2 ? e2 : s2;
    return low2 <= e && high2 >= s;
}

} // namespace

bool CRect::intersects(CRect const& other) const {
    return axisOverlaps(x, width, other.x, other.width) && axisOverlaps(y, height, other.y, other.height);
}

bool CRect::touches(CRect const& other) const {
    long long right = static_cast<long long>(x) + width;
    long long bottom = static_cast<long long>(y) + height;
    long long otherRight = static_cast<long long>(other.x) + other.width;
    long long otherBottom = static_cast<long long>(other.y) + other.height;
    if (axisOverlaps(y, height, other.y, other.height) && (x == otherRight || right == other.x)) return true;
    if (axisOverlaps(x, width, other.x, other.width) && (y == otherBottom || bottom == other.y)) return true;
    return false;
}

bool CRect::touches(CPoint const& point) const {
    long long px = point.x;
    long long py = point.y;
    long long right = static_cast<long long>(x) + width;
    long long bottom = static_cast<long long>(y) + height;
    bool inRows = py >= y && py < bottom;
    bool inColumns = px >= x && px < right;
    if (inRows && (px == static_cast<long long>(x) - 1 || px == right)) return true;
    if (inColumns && (py == static_cast<long long>(y) - 1 || py == bottom)) return true;
    return false;
}

CRect CRect::calcBoundingRect(CRect const& other) const {
    long long left = x;
    long long top = y;
    long long right = static_cast<long long>(x) + width;
    long long bottom = static_cast<long long>(y) + height;
    if (other.x < left) left = other.x;
    if (other.y < top) top = other.y;
    long long otherRight = static_cast<long long>(other.x) + other.width;
    long long otherBottom = static_cast<long long>(other.y) + other.height;
    if (otherRight > right) right = otherRight;
    if (otherBottom > bottom) bottom = otherBottom;
    return CRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                 static_cast<int>(bottom - top));
}

CRect CRect::calcIntersection(CRect const& other) const {
    long long left = x > other.x ? x : other.x;
    long long top = y > other.y ? y : other.y;
    long long right = static_cast<long long>(x) + width;
    long long otherRight = static_cast<long long>(other.x) + other.width;
    if (otherRight < right) right = otherRight;
    long long bottom = static_cast<long long>(y) + height;
    long long otherBottom = static_cast<long long>(other.y) + other.height;
    if (otherBottom < bottom) bottom = otherBottom;
    if (right - left <= 0 || bottom - top <= 0) return CRect();
    return CRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                 static_cast<int>(bottom - top));
}

} // namespace zuvo
