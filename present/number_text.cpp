// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>
#include <utility>

#include "present/catalogue.h"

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

// std::to_chars for a double with a format and a precision. emscripten's
// libc++ has none for floating point; there its C library's printf, which
// writes exact digits and, the page calling no setlocale, the point, takes
// its place.
std::to_chars_result RealToChars(char* first, char* last, double x, std::chars_format format,
                                 int precision) {
#if defined(__EMSCRIPTEN__)
    const char* pattern = format == std::chars_format::fixed ? "%.*f" : "%.*e";
    const int length =
        std::snprintf(first, static_cast<std::size_t>(last - first), pattern, precision, x);
    if (length < 0 || length >= last - first) return {last, std::errc::value_too_large};
    return {first + length, std::errc()};
#else
    return std::to_chars(first, last, x, format, precision);
#endif
}

// printf's %.0f in the C locale, whatever the process's locale: to_chars
// never reads it.
std::string Fixed(double x) {
    char buffer[512];
    const auto [end, error] =
        RealToChars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, 0);
    if (error != std::errc()) return std::string();
    return std::string(buffer, end);
}

// The decimal digits of a finite, non-zero |x| in scientific notation with
// count significant digits, and the decimal exponent of the first.
struct Digits {
    std::string digits;
    int exponent = 0;
};

Digits Scientific(double x, int count) {
    static thread_local char buffer[1024];
    const auto [end, error] = RealToChars(buffer, buffer + sizeof buffer, std::fabs(x),
                                          std::chars_format::scientific, count - 1);
    Digits d;
    if (error != std::errc()) return d;
    const char* at = buffer;
    for (; at != end && *at != 'e'; ++at)
        if (*at >= '0' && *at <= '9') d.digits += *at;
    if (at != end) std::from_chars(at + (at[1] == '+' ? 2 : 1), end, d.exponent);
    return d;
}

// The general format's text of a number whose significant digits and
// decimal exponent are known: trailing zeros dropped, scientific notation
// below 1e-4 and from 10^precision on, in the C locale.
std::string Layout(bool negative, Digits d, int precision) {
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();

    std::string text;
    if (negative) text += '-';
    const int e = d.exponent;
    const auto size = static_cast<int>(d.digits.size());
    if (e < -4 || e >= precision) {
        text += d.digits[0];
        if (size > 1) {
            text += '.';
            text.append(d.digits, 1);
        }
        text += e < 0 ? "e-" : "e+";
        const int magnitude = e < 0 ? -e : e;
        if (magnitude < 10) text += '0';
        text += std::to_string(magnitude);
    } else if (e >= 0) {
        if (size <= e + 1) {
            text += d.digits;
            text.append(static_cast<std::size_t>(e + 1 - size), '0');
        } else {
            text.append(d.digits, 0, static_cast<std::size_t>(e + 1));
            text += '.';
            text.append(d.digits, static_cast<std::size_t>(e + 1));
        }
    } else {
        text += "0.";
        text.append(static_cast<std::size_t>(-e - 1), '0');
        text += d.digits;
    }
    return text;
}

// %.<precision>g in the C locale, except that a value exactly halfway
// between two texts gets the one farther from zero, as QLocale writes it
// (printf and to_chars take the even one).
std::string General(double x, int precision) {
    if (x == 0) return std::signbit(x) ? "-0" : "0";
    Digits d = Scientific(x, precision);
    // A tie shows as a 5 then zeros two digits on; only then is the exact
    // expansion (at most 767 digits) worth reading.
    const Digits wider = Scientific(x, precision + 2);
    if (wider.digits.size() == static_cast<std::size_t>(precision) + 2 &&
        wider.digits.compare(static_cast<std::size_t>(precision), 2, "50") == 0) {
        const Digits exact = Scientific(x, 770);
        const std::string_view rest = std::string_view(exact.digits).substr(precision + 1);
        const bool tie = rest.find_first_not_of('0') == std::string_view::npos;
        if (tie && exact.digits.compare(0, static_cast<std::size_t>(precision), d.digits) == 0) {
            // Rounded down to the even digit: round up instead.
            int i = precision - 1;
            for (; i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9'; --i)
                d.digits[static_cast<std::size_t>(i)] = '0';
            if (i >= 0) {
                ++d.digits[static_cast<std::size_t>(i)];
            } else {
                d.digits.insert(d.digits.begin(), '1');
                d.digits.pop_back();
                ++d.exponent;
            }
        }
    }
    return Layout(x < 0, std::move(d), precision);
}

}  // namespace

NumberStyle CStyle() { return NumberStyle{}; }

NumberStyle FrenchStyle() { return NumberStyle{",", "E", "-", "+"}; }

NumberStyle StyleForSeparator(char decimal) { return decimal == ',' ? FrenchStyle() : CStyle(); }

std::string FormatReal(Extended value, const NumberStyle& style) {
    // Fifteen significant digits are within what a double carries exactly.
    const double x = static_cast<double>(value);
    if (!std::isfinite(x)) return NotFinite(x, style);
    return WithMarks(General(x, 15), style);
}

std::string FormatShown(const Decimal15& value, const NumberStyle& style) {
    if (value.Digits == 0) return "0";
    Digits d;
    d.digits = std::to_string(value.Digits);
    d.exponent = value.Exponent + static_cast<int>(d.digits.size()) - 1;
    return WithMarks(Layout(false, std::move(d), 15), style);
}

std::string FormatSignificant(Extended value, int digits, const NumberStyle& style) {
    double x = static_cast<double>(value);
    if (!std::isfinite(x)) return NotFinite(x, style);
    if (x != 0) {
        // Round to the significant digits first, so that 999.7 becomes 1000.
        // Below 1e-292 the unit underflows to 0; those magnitudes are written
        // by the general format alone, which rounds them as well.
        const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(x))) + 1 - digits);
        const double rounded = std::round(x / unit) * unit;
        if (std::isfinite(rounded)) x = rounded;
        if (std::fabs(x) >= std::pow(10.0, digits) && std::fabs(x) < 1e15)
            return WithMarks(Fixed(x), style);
    }
    return WithMarks(General(x, digits), style);
}

std::string FormatInteger(std::int64_t value) { return std::to_string(value); }

std::string FormatWidth(std::int32_t span, std::int32_t scale, const NumberStyle& style) {
    return FormatReal(span, style) + " / " + FormatReal(scale, style);
}

std::string FormatMilliseconds(std::uint32_t milliseconds, const NumberStyle& style) {
    return FormatReal(milliseconds * Extended{0.001L}, style);
}

std::string FitLine(const PoissonFit& fit, const NumberStyle& style) {
    if (!fit.Computable) return Translated("Poisson : χ² non calculable");
    return Filled(Translated("Poisson : χ² = {chi2} ; ddl = {df} ; p = {p}"),
                  {{"chi2", FormatSignificant(fit.ChiSquare, 3, style)},
                   {"df", FormatInteger(fit.Ddl)},
                   {"p", FormatSignificant(fit.P, 3, style)}});
}

}  // namespace velmarine::present
