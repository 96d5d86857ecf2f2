#pragma once
// Window coefficients for the spectrum analyzer.

namespace spectrum {

// Window types: 0 none, 1 Hamming, 2 Hanning, 3 triangle, 4 Blackman, 5 Blackman-Harris.
enum WindowType : int {
    kWindowNone = 0,
    kWindowHamming = 1,
    kWindowHanning = 2,
    kWindowTriangle = 3,
    kWindowBlackman = 4,
    kWindowBlackmanHarris = 5,
};

// Fills w[0 .. n-1] with the coefficients of `type` (1 ... 5) for n >= 2 points; other types
// leave w untouched. The cosine windows are symmetric (period n-1), except Blackman-Harris,
// which is periodic (period n).
void fillWindow(float* w, int n, int type);

} // namespace spectrum
