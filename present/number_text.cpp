// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace velmarine::present {
namespace {

// Rewrites a number written in the C locale ("-1.5e-05") with the style's
// marks: the decimal point, the exponent mark and the signs.
std::string WithMarks(std::string_view plain, const NumberStyle& style) {
    std::string text;
    text.reserve(plain.size() + 4);
    for (const char c : plain) {
        switch (c) {
            case '.':
                text += style.decimal;
                break;
            case 'e':
                text += style.exponent;
                break;
            case '-':
                text += style.minus;
                break;
            case '+':
                text += style.plus;
                break;
            default:
                text += c;
        }
    }
    return text;
}

// Infinities and NaN as QLocale writes them.
std::string NotFinite(double x, const NumberStyle& style) {
    if (std::isnan(x)) return "nan";
    return x < 0 ? style.minus + "inf" : std::string("inf");
}

// printf's %.<digits>g or %.0f in the C locale, whatever the process's
// locale: to_chars never reads it.
std::string Written(double x, std::chars_format format, int precision) {
    char buffer[512];
#if defined(__EMSCRIPTEN__)
    // emscripten's libc++ has no floating-point to_chars. Its C library
    // never changes locale (the page calls no setlocale), so printf writes
    // the point too.
    const char* spec = format == std::chars_format::fixed ? "%.*f" : "%.*g";
    const int length = std::snprintf(buffer, sizeof buffer, spec, precision, x);
    if (length < 0 || length >= static_cast<int>(sizeof buffer)) return std::string();
    return std::string(buffer, static_cast<std::size_t>(length));
#else
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, x, format, precision);
    if (error != std::errc()) return std::string();
    return std::string(buffer, end);
#endif
}

}  // namespace

NumberStyle CStyle() { return NumberStyle{}; }

NumberStyle FrenchStyle() { return NumberStyle{",", "E", "-", "+"}; }

NumberStyle StyleForSeparator(char decimal) { return decimal == ',' ? FrenchStyle() : CStyle(); }

std::string FormatReal(Extended value, const NumberStyle& style) {
    // Fifteen significant digits are within what a double carries exactly.
    const double x = static_cast<double>(value);
    if (!std::isfinite(x)) return NotFinite(x, style);
    return WithMarks(Written(x, std::chars_format::general, 15), style);
}

std::string FormatSignificant(Extended value, int digits, const NumberStyle& style) {
    double x = static_cast<double>(value);
    if (!std::isfinite(x)) return NotFinite(x, style);
    if (x != 0) {
        // Round to the significant digits first, so that 999.7 becomes 1000.
        const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(x))) + 1 - digits);
        x = std::round(x / unit) * unit;
        if (std::fabs(x) >= std::pow(10.0, digits) && std::fabs(x) < 1e15)
            return WithMarks(Written(x, std::chars_format::fixed, 0), style);
    }
    return WithMarks(Written(x, std::chars_format::general, digits), style);
}

std::string FormatInteger(std::int64_t value) { return std::to_string(value); }

std::string FormatWidth(std::int32_t span, std::int32_t scale, const NumberStyle& style) {
    return FormatReal(span, style) + " / " + FormatReal(scale, style);
}

std::string FormatMilliseconds(std::uint32_t milliseconds, const NumberStyle& style) {
    return FormatReal(milliseconds * Extended{0.001L}, style);
}

std::string FitLine(const PoissonFit& fit, const NumberStyle& style) {
    if (!fit.Computable) return "Poisson : χ² non calculable";
    return "Poisson : χ² = " + FormatSignificant(fit.ChiSquare, 3, style) +
           " ; ddl = " + FormatInteger(fit.Ddl) + " ; p = " + FormatSignificant(fit.P, 3, style);
}

}  // namespace velmarine::present
