// The AVX2 variant of the transform (this file alone is compiled with -mavx2): the bit
// reversal fused with the first three stages, then the stages four, three or two at a time,
// each group in one pass over memory. Lanes hold independent butterflies; each element gets
// the same multiplies, adds and subtracts, in the same order, as in the scalar loop, so the
// results are bit-identical.

#include "fft_kernels.h"

#include <immintrin.h>

namespace spectrum::detail {
namespace {

struct Vec {
    __m256 re;
    __m256 im;
};

// t = w * b; b = a - t; a = a + t.
inline void butterfly(Vec& a, Vec& b, __m256 wr, __m256 wi) {
    const __m256 tr = _mm256_sub_ps(_mm256_mul_ps(wr, b.re), _mm256_mul_ps(wi, b.im));
    const __m256 ti = _mm256_add_ps(_mm256_mul_ps(wr, b.im), _mm256_mul_ps(wi, b.re));
    b.re = _mm256_sub_ps(a.re, tr);
    b.im = _mm256_sub_ps(a.im, ti);
    a.re = _mm256_add_ps(a.re, tr);
    a.im = _mm256_add_ps(a.im, ti);
}

inline Vec load(const float* re, const float* im) {
    return {_mm256_loadu_ps(re), _mm256_loadu_ps(im)};
}

inline void store(float* re, float* im, Vec v) {
    _mm256_storeu_ps(re, v.re);
    _mm256_storeu_ps(im, v.im);
}

// One stage with half-span h >= 8: blocks outside, eight twiddle indexes per step inside.
void stage(float* re, float* im, int n, int h, const TwiddleTable& w) {
    const float* wr = w.re + h;
    const float* wi = w.im + h;
    for (int a0 = 0; a0 < n; a0 += 2 * h) {
        float* ar = re + a0;
        float* ai = im + a0;
        for (int j = 0; j < h; j += 8) {
            Vec a = load(ar + j, ai + j);
            Vec b = load(ar + h + j, ai + h + j);
            butterfly(a, b, _mm256_loadu_ps(wr + j), _mm256_loadu_ps(wi + j));
            store(ar + j, ai + j, a);
            store(ar + h + j, ai + h + j, b);
        }
    }
}

// Two consecutive stages (half-spans h and 2h, h >= 8) in one pass over memory: the second
// stage's butterflies in a block of 4h use only results of the first stage in that block.
void twoStages(float* re, float* im, int n, int h, const TwiddleTable& w) {
    const float* w1r = w.re + h;
    const float* w1i = w.im + h;
    const float* w2r = w.re + 2 * h;
    const float* w2i = w.im + 2 * h;
    for (int a0 = 0; a0 < n; a0 += 4 * h) {
        float* r = re + a0;
        float* i = im + a0;
        for (int j = 0; j < h; j += 8) {
            Vec x0 = load(r + j, i + j);
            Vec x1 = load(r + h + j, i + h + j);
            Vec x2 = load(r + 2 * h + j, i + 2 * h + j);
            Vec x3 = load(r + 3 * h + j, i + 3 * h + j);
            const __m256 ar = _mm256_loadu_ps(w1r + j);
            const __m256 ai = _mm256_loadu_ps(w1i + j);
            butterfly(x0, x1, ar, ai);
            butterfly(x2, x3, ar, ai);
            butterfly(x0, x2, _mm256_loadu_ps(w2r + j), _mm256_loadu_ps(w2i + j));
            butterfly(x1, x3, _mm256_loadu_ps(w2r + h + j), _mm256_loadu_ps(w2i + h + j));
            store(r + j, i + j, x0);
            store(r + h + j, i + h + j, x1);
            store(r + 2 * h + j, i + 2 * h + j, x2);
            store(r + 3 * h + j, i + 3 * h + j, x3);
        }
    }
}

// Three consecutive stages (half-spans h, 2h and 4h, h >= 8) in one pass over memory: the
// butterflies of the later stages in a block of 8h use only results of earlier stages in that
// block, and within one lane every element meets its butterflies in stage order.
void threeStages(float* re, float* im, int n, int h, const TwiddleTable& w) {
    const float* w1r = w.re + h;
    const float* w1i = w.im + h;
    const float* w2r = w.re + 2 * h;
    const float* w2i = w.im + 2 * h;
    const float* w4r = w.re + 4 * h;
    const float* w4i = w.im + 4 * h;
    for (int a0 = 0; a0 < n; a0 += 8 * h) {
        float* r = re + a0;
        float* i = im + a0;
        for (int j = 0; j < h; j += 8) {
            Vec x[8];
            for (int q = 0; q < 8; ++q) {
                x[q] = load(r + q * h + j, i + q * h + j);
            }
            {
                const __m256 ar = _mm256_loadu_ps(w1r + j);
                const __m256 ai = _mm256_loadu_ps(w1i + j);
                butterfly(x[0], x[1], ar, ai);
                butterfly(x[2], x[3], ar, ai);
                butterfly(x[4], x[5], ar, ai);
                butterfly(x[6], x[7], ar, ai);
            }
            {
                const __m256 br = _mm256_loadu_ps(w2r + j);
                const __m256 bi = _mm256_loadu_ps(w2i + j);
                const __m256 cr = _mm256_loadu_ps(w2r + h + j);
                const __m256 ci = _mm256_loadu_ps(w2i + h + j);
                butterfly(x[0], x[2], br, bi);
                butterfly(x[1], x[3], cr, ci);
                butterfly(x[4], x[6], br, bi);
                butterfly(x[5], x[7], cr, ci);
            }
            for (int q = 0; q < 4; ++q) {
                butterfly(x[q], x[q + 4], _mm256_loadu_ps(w4r + q * h + j),
                          _mm256_loadu_ps(w4i + q * h + j));
            }
            for (int q = 0; q < 8; ++q) {
                store(r + q * h + j, i + q * h + j, x[q]);
            }
        }
    }
}

// Four consecutive stages (half-spans h ... 8h, h >= 8) in one pass, in the same way: sixteen
// rows of eight lanes, the stages in order, pairs (q, q + span) with twiddle index
// (q mod span) * h + j. The rows no longer fit in registers, but the pass over memory saved
// is worth more at the sizes that use it.
void fourStages(float* re, float* im, int n, int h, const TwiddleTable& w) {
    for (int a0 = 0; a0 < n; a0 += 16 * h) {
        float* r = re + a0;
        float* i = im + a0;
        for (int j = 0; j < h; j += 8) {
            Vec x[16];
#pragma GCC unroll 16
            for (int q = 0; q < 16; ++q) {
                x[q] = load(r + q * h + j, i + q * h + j);
            }
#pragma GCC unroll 4
            for (int span = 1; span < 16; span *= 2) {
                const float* wr = w.re + span * h + j;
                const float* wi = w.im + span * h + j;
#pragma GCC unroll 16
                for (int q = 0; q < 16; ++q) {
                    if ((q & span) == 0) {
                        const int t = (q & (span - 1)) * h;
                        butterfly(x[q], x[q + span], _mm256_loadu_ps(wr + t),
                                  _mm256_loadu_ps(wi + t));
                    }
                }
            }
#pragma GCC unroll 16
            for (int q = 0; q < 16; ++q) {
                store(r + q * h + j, i + q * h + j, x[q]);
            }
        }
    }
}

[[gnu::always_inline]] inline void transpose8(__m256 (&v)[8]) {
    const __m256 t0 = _mm256_unpacklo_ps(v[0], v[1]);
    const __m256 t1 = _mm256_unpackhi_ps(v[0], v[1]);
    const __m256 t2 = _mm256_unpacklo_ps(v[2], v[3]);
    const __m256 t3 = _mm256_unpackhi_ps(v[2], v[3]);
    const __m256 t4 = _mm256_unpacklo_ps(v[4], v[5]);
    const __m256 t5 = _mm256_unpackhi_ps(v[4], v[5]);
    const __m256 t6 = _mm256_unpacklo_ps(v[6], v[7]);
    const __m256 t7 = _mm256_unpackhi_ps(v[6], v[7]);
    const __m256 u0 = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(1, 0, 1, 0));
    const __m256 u1 = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(3, 2, 3, 2));
    const __m256 u2 = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(1, 0, 1, 0));
    const __m256 u3 = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(3, 2, 3, 2));
    const __m256 u4 = _mm256_shuffle_ps(t4, t6, _MM_SHUFFLE(1, 0, 1, 0));
    const __m256 u5 = _mm256_shuffle_ps(t4, t6, _MM_SHUFFLE(3, 2, 3, 2));
    const __m256 u6 = _mm256_shuffle_ps(t5, t7, _MM_SHUFFLE(1, 0, 1, 0));
    const __m256 u7 = _mm256_shuffle_ps(t5, t7, _MM_SHUFFLE(3, 2, 3, 2));
    v[0] = _mm256_permute2f128_ps(u0, u4, 0x20);
    v[1] = _mm256_permute2f128_ps(u1, u5, 0x20);
    v[2] = _mm256_permute2f128_ps(u2, u6, 0x20);
    v[3] = _mm256_permute2f128_ps(u3, u7, 0x20);
    v[4] = _mm256_permute2f128_ps(u0, u4, 0x31);
    v[5] = _mm256_permute2f128_ps(u1, u5, 0x31);
    v[6] = _mm256_permute2f128_ps(u2, u6, 0x31);
    v[7] = _mm256_permute2f128_ps(u3, u7, 0x31);
}

constexpr int kRev3[8] = {0, 4, 2, 6, 1, 5, 3, 7};

inline unsigned reverseBits(unsigned x, int bits) {
    unsigned r = 0;
    for (int i = 0; i < bits; ++i) {
        r = (r << 1) | ((x >> i) & 1u);
    }
    return r;
}

// Bit reversal fused with stages 0, 1 and 2, for n >= 64. An index splits into its top three
// bits a, middle bits m and low three bits b; reversal maps (a, m, b) to (rev b, rev m, rev a).
// So output tile m (all a, b) is tile rev(m) read as an 8 x 8 matrix with bit-reversed rows,
// transposed, with bit-reversed columns. Before the transpose, register b holds point b of
// eight different output rows, one per lane, so the first three stages (which combine points
// of one row) are plain lane-wise butterflies on whole registers.
class PermuteAndFirstStages {
public:
    PermuteAndFirstStages(float* re, float* im, int log2, const TwiddleTable& w)
        : re_(re), im_(im), stride_(1 << (log2 - 3)), middleBits_(log2 - 6), w_(w) {}

    void run() {
        alignas(32) float tileRe[64];
        alignas(32) float tileIm[64];
        for (unsigned m = 0; m < (1u << middleBits_); ++m) {
            const unsigned mr = reverseBits(m, middleBits_);
            if (mr < m) {
                continue;
            }
            if (mr == m) {
                tile(mr, re_ + 8 * m, im_ + 8 * m, stride_);
                continue;
            }
            // Output tile m is built from tile mr and vice versa: keep the first result aside
            // until the second has read its source.
            tile(mr, tileRe, tileIm, 8);
            tile(m, re_ + 8 * mr, im_ + 8 * mr, stride_);
            for (int a = 0; a < 8; ++a) {
                store(re_ + a * stride_ + 8 * m, im_ + a * stride_ + 8 * m,
                      load(tileRe + 8 * a, tileIm + 8 * a));
            }
        }
    }

private:
    // Reads source tile `from`, writes the finished rows a = 0..7 at out + a * outStride.
    [[gnu::always_inline]] void tile(unsigned from, float* outRe, float* outIm,
                                     int outStride) const {
        __m256 r[8];
        __m256 i[8];
        for (int b = 0; b < 8; ++b) {
            const int offset = kRev3[b] * stride_ + 8 * static_cast<int>(from);
            r[b] = _mm256_loadu_ps(re_ + offset);
            i[b] = _mm256_loadu_ps(im_ + offset);
        }
        // Half-span 1, then 2, then 4; pairs (b, b + h) with twiddle index b mod h.
        butterflyAt(r, i, 0, 1, 1);
        butterflyAt(r, i, 2, 3, 1);
        butterflyAt(r, i, 4, 5, 1);
        butterflyAt(r, i, 6, 7, 1);
        butterflyAt(r, i, 0, 2, 2);
        butterflyAt(r, i, 1, 3, 3);
        butterflyAt(r, i, 4, 6, 2);
        butterflyAt(r, i, 5, 7, 3);
        butterflyAt(r, i, 0, 4, 4);
        butterflyAt(r, i, 1, 5, 5);
        butterflyAt(r, i, 2, 6, 6);
        butterflyAt(r, i, 3, 7, 7);
        transpose8(r);
        transpose8(i);
        for (int c = 0; c < 8; ++c) {
            _mm256_storeu_ps(outRe + kRev3[c] * outStride, r[c]);
            _mm256_storeu_ps(outIm + kRev3[c] * outStride, i[c]);
        }
    }

    // Butterfly on registers x and y with twiddle table entry t (stage offsets included).
    [[gnu::always_inline]] void butterflyAt(__m256 (&r)[8], __m256 (&i)[8], int x, int y,
                                            int t) const {
        Vec a{r[x], i[x]};
        Vec b{r[y], i[y]};
        if (t == 1 || t == 2 || t == 4) {
            // The first twiddle of a stage is exactly (1, 0): a product by 1 returns its
            // operand unchanged, so only the products by 0 remain.
            const __m256 zero = _mm256_broadcast_ss(w_.im + t);
            const __m256 tr = _mm256_sub_ps(b.re, _mm256_mul_ps(zero, b.im));
            const __m256 ti = _mm256_add_ps(b.im, _mm256_mul_ps(zero, b.re));
            r[y] = _mm256_sub_ps(a.re, tr);
            i[y] = _mm256_sub_ps(a.im, ti);
            r[x] = _mm256_add_ps(a.re, tr);
            i[x] = _mm256_add_ps(a.im, ti);
            return;
        }
        butterfly(a, b, _mm256_broadcast_ss(w_.re + t), _mm256_broadcast_ss(w_.im + t));
        r[x] = a.re;
        i[x] = a.im;
        r[y] = b.re;
        i[y] = b.im;
    }

    float* re_;
    float* im_;
    int stride_;
    int middleBits_;
    const TwiddleTable& w_;
};

} // namespace

void transformAvx2(float* re, float* im, int log2, const TwiddleTable& w) {
    if (log2 < 6) {
        bitReverse(re, im, log2);
        stagesPortable(re, im, log2, w);
        return;
    }
    const int n = 1 << log2;
    PermuteAndFirstStages(re, im, log2, w).run();
    // The stages after the first three go three at a time; a remainder of one stage is
    // avoided where possible by ending with two passes of two (3 + 1 -> 2 + 2). The largest
    // size, whose arrays no longer fit the first-level cache, goes 4 + 4 + 2 instead of
    // 3 + 3 + 2 + 2 (measured): one pass over memory fewer.
    int k = 3;
    if (log2 == 13) {
        fourStages(re, im, n, 8, w);
        fourStages(re, im, n, 128, w);
        k = 11;
    }
    while (k < log2) {
        const int left = log2 - k;
        if (left >= 3 && left != 4) {
            threeStages(re, im, n, 1 << k, w);
            k += 3;
        } else if (left >= 2) {
            twoStages(re, im, n, 1 << k, w);
            k += 2;
        } else {
            stage(re, im, n, 1 << k, w);
            k += 1;
        }
    }
}

} // namespace spectrum::detail
