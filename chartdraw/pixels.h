// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Pixels of a premultiplied 32-bit image written directly, blended as Qt's
// raster engine blends them: the ground the fast chart drawing stands on.

#include <QImage>
#include <QRect>
#include <QTransform>
#include <QtGlobal>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmarine {

// An image of premultiplied pixels (QImage::Format_ARGB32_Premultiplied) that
// a fill writes into directly: only the pixels of clip, which lies within the
// image; toDevice maps logical to device pixels where a fill takes logical
// coordinates.
struct ImageTarget {
    QImage* image;
    QRect clip;
    QTransform toDevice;
};

// floor(v) for a v well within the int range, without the library call or
// the long inline sequence std::floor takes without SSE4.1.
inline int FloorToInt(double v) {
    const int i = static_cast<int>(v);  // towards zero
    return i - (v < i);
}

// Qt's own rounding multiplication of the four 8-bit channels of x by a/255.
inline quint32 ByteMul(quint32 x, quint32 a) {
    quint32 t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = x + ((x >> 8) & 0xff00ff) + 0x800080;
    x &= 0xff00ff00;
    return x | t;
}

// Source over, as the raster engine blends a premultiplied pixel.
inline void Blend(quint32& out, quint32 in) { out = in + ByteMul(out, 255 - (in >> 24)); }

// Blend on four pixels in a row, with the same arithmetic. A transparent
// source pixel leaves its destination as it was.
inline void Blend4(quint32* out, const quint32* in) {
#if defined(__SSE2__)
    const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
    __m128i inverse = _mm_sub_epi32(_mm_set1_epi32(255), _mm_srli_epi32(src, 24));
    inverse = _mm_or_si128(inverse, _mm_slli_epi32(inverse, 16));
    const __m128i low = _mm_set1_epi32(0x00ff00ff);
    const __m128i half = _mm_set1_epi16(0x80);
    __m128i ag = _mm_mullo_epi16(_mm_srli_epi16(dst, 8), inverse);
    __m128i rb = _mm_mullo_epi16(_mm_and_si128(dst, low), inverse);
    ag = _mm_add_epi16(_mm_add_epi16(ag, _mm_srli_epi16(ag, 8)), half);
    rb = _mm_add_epi16(_mm_add_epi16(rb, _mm_srli_epi16(rb, 8)), half);
    const __m128i scaled = _mm_or_si128(_mm_andnot_si128(low, ag), _mm_srli_epi16(rb, 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_add_epi8(scaled, src));
#else
    for (int i = 0; i < 4; ++i) Blend(out[i], in[i]);
#endif
}

}  // namespace velmarine
