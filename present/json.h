// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A small JSON writer for the texts the layer hands to the web page: strings
// escaped, UTF-8 kept as it is, commas placed by the writer.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace velmarine::present {

class Json {
public:
    Json& Raw(std::string_view text) {
        out_ += text;
        return *this;
    }
    Json& String(std::string_view text) {
        out_ += '"';
        for (const char c : text) {
            const auto u = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                out_ += '\\';
                out_ += c;
            } else if (u < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
                out_ += escaped;
            } else {
                out_ += c;
            }
        }
        out_ += '"';
        return *this;
    }
    Json& Key(std::string_view key) {
        Separate();
        String(key).Raw(":");
        first_ = true;  // the value that follows needs no comma
        return *this;
    }
    Json& Field(std::string_view key, std::string_view value) {
        Key(key).String(value);
        first_ = false;
        return *this;
    }
    Json& Field(std::string_view key, const char* value) {
        Key(key);
        if (value)
            String(value);
        else
            Raw("null");
        first_ = false;
        return *this;
    }
    Json& Field(std::string_view key, int value) {
        Key(key).Raw(std::to_string(value));
        first_ = false;
        return *this;
    }
    // A whole number of any width an int64 holds (a seed's 4294967295).
    Json& Whole(std::string_view key, std::int64_t value) {
        Key(key).Raw(std::to_string(value));
        first_ = false;
        return *this;
    }
    // A real that reads back as the same double; null when it is not finite,
    // which JSON cannot write.
    Json& Real(std::string_view key, double value) {
        Key(key).Raw(RealText(value));
        first_ = false;
        return *this;
    }
    Json& Flag(std::string_view key, bool value) {
        Key(key).Raw(value ? "true" : "false");
        first_ = false;
        return *this;
    }
    Json& Open(char bracket) {
        Separate();
        out_ += bracket;
        first_ = true;
        return *this;
    }
    Json& Close(char bracket) {
        out_ += bracket;
        first_ = false;
        return *this;
    }
    Json& Item(std::string_view value) {
        Separate();
        String(value);
        first_ = false;
        return *this;
    }
    // An array item already written as JSON.
    Json& RawItem(std::string_view json) {
        Separate();
        Raw(json);
        first_ = false;
        return *this;
    }
    // Array items: a whole number, a real as Real writes it.
    Json& WholeItem(std::int64_t value) {
        Separate();
        Raw(std::to_string(value));
        first_ = false;
        return *this;
    }
    Json& RealItem(double value) {
        Separate();
        Raw(RealText(value));
        first_ = false;
        return *this;
    }
    // The fields of a place: anything with name, left, top, width and height.
    template <class Place>
    Json& PlaceFields(const Place& p) {
        return Field("name", p.name)
            .Field("left", p.left)
            .Field("top", p.top)
            .Field("width", p.width)
            .Field("height", p.height);
    }
    template <class Size>
    Json& SizeObject(std::string_view key, const Size& size) {
        Key(key).Open('{').Field("width", size.width).Field("height", size.height).Close('}');
        return *this;
    }
    std::string Text() const { return out_; }

private:
    void Separate() {
        if (!first_) out_ += ',';
        first_ = false;
    }

    static std::string RealText(double value) {
        if (!std::isfinite(value)) return "null";
        char buffer[32];
#if defined(__EMSCRIPTEN__)
        // emscripten's C++ library has no floating-point to_chars; the page
        // calls no setlocale, so printf writes the point.
        const int length = std::snprintf(buffer, sizeof buffer, "%.17g", value);
        return std::string(buffer, static_cast<std::size_t>(length));
#else
        // Shortest round trip, and the point whatever the process's locale.
        const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
        (void)error;  // 32 characters hold any double
        return std::string(buffer, end);
#endif
    }

    std::string out_;
    bool first_ = true;
};

}  // namespace velmarine::present
