#pragma once
// The transform written the plain way, straight from its definition: bit reversal by bit
// loop, then for each stage and each twiddle index j the butterflies a = j, j + 2h, ...,
// with the twiddle advanced by recurrence after each j. The library's transform must give
// exactly the same bits. Compile with -ffp-contract=off, like the library.

#include <cmath>
#include <utility>

namespace spectrum::test {

struct Step {
    float c;
    float s;
};

// cos(pi/h) and sin(pi/h) for h = 2^k, by half-angle steps in long double from (cos pi, sin pi)
// = (-1, 0), each rounded to float: independent of the library's literal table.
inline Step rotationStep(int k) {
    long double c = -1.0L;
    long double s = 0.0L;
    for (int i = 1; i <= k; ++i) {
        c = std::sqrt((1.0L + c) / 2.0L);
        s = i == 1 ? 1.0L : s / (2.0L * c);
    }
    return {static_cast<float>(c), static_cast<float>(s)};
}

inline void referenceFft(float* re, float* im, int log2, int direction) {
    const int n = 1 << log2;
    for (int i = 0; i < n; ++i) {
        int r = 0;
        for (int bit = 0; bit < log2; ++bit) {
            if ((i >> bit) & 1) {
                r |= 1 << (log2 - 1 - bit);
            }
        }
        if (i < r) {
            std::swap(re[i], re[r]);
            std::swap(im[i], im[r]);
        }
    }
    for (int k = 0; k < log2; ++k) {
        const int h = 1 << k;
        const Step step = rotationStep(k);
        const float c = step.c;
        const float s = direction > 0 ? -step.s : step.s;
        float wr = 1.0f;
        float wi = 0.0f;
        for (int j = 0; j < h; ++j) {
            for (int a = j; a <= n - 1; a += 2 * h) {
                const int b = a + h;
                const float tr = wr * re[b] - wi * im[b];
                const float ti = wr * im[b] + wi * re[b];
                re[b] = re[a] - tr;
                im[b] = im[a] - ti;
                re[a] = re[a] + tr;
                im[a] = im[a] + ti;
            }
            const float nr = wr * c - wi * s;
            wi = wi * c + wr * s;
            wr = nr;
        }
    }
    if (direction <= 0) {
        const float scale = 1.0f / static_cast<float>(n);
        for (int i = 0; i < n; ++i) {
            re[i] *= scale;
            im[i] *= scale;
        }
    }
}

} // namespace spectrum::test
