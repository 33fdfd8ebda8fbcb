// SPDX-License-Identifier: GPL-3.0-or-later
// velmarine-run: one run, printed as text.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <QLocale>
#include <QUrl>
#include <QUrlQuery>

#include "cli/options.h"
#include "cli/report.h"
#include "present/catalogue.h"

namespace {

// The marks of the locale the window would write its numbers in: Qt reads
// LC_ALL, LC_NUMERIC and LANG as the window does, with its own locale data,
// so a locale that the system lacks still gets its decimal separator.
velmarine::present::NumberStyle SystemNumberStyle() {
    const QLocale locale;
    return velmarine::present::NumberStyle{
        locale.decimalPoint().toStdString(), locale.exponential().toStdString(),
        locale.negativeSign().toStdString(), locale.positiveSign().toStdString()};
}

// The decoded pairs of a page's link: its fragment, or its query when it has
// none, or the whole text when it is neither an address nor has a "#".
velmarine::present::LinkParameters LinkPairs(const std::string& link) {
    const QString text = QString::fromStdString(link);
    const qsizetype hash = text.indexOf(QLatin1Char('#'));
    QString pairs;
    if (hash >= 0) {
        pairs = text.mid(hash + 1);
    } else {
        const QUrl url(text);
        pairs = url.hasQuery() ? url.query(QUrl::FullyEncoded) : text;
    }
    velmarine::present::LinkParameters out;
    for (const auto& [name, value] : QUrlQuery(pairs).queryItems(QUrl::FullyDecoded))
        out.emplace_back(name.toStdString(), value.toStdString());
    return out;
}

// Writes text whole to a stream; false when any of it could not be written.
bool WriteAll(std::FILE* stream, const std::string& text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    return std::fflush(stream) == 0 && written && !std::ferror(stream);
}

int Written(const std::string& text) {
    if (WriteAll(stdout, text)) return velmarine::cli::kExitSuccess;
    std::fprintf(stderr, "velmarine-run: %s\n",
                 velmarine::present::Translated("la sortie n'a pas pu être écrite"));
    return velmarine::cli::kExitFailure;
}

// The whole of a file the user named, or of standard input for "-";
// nothing when it cannot be read.
std::optional<std::string> ReadInput(const std::string& path) {
    std::ostringstream text;
    if (path == "-") {
        text << std::cin.rdbuf();
        if (std::cin.bad()) return std::nullopt;
        return text.str();
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    text << file.rdbuf();
    if (file.bad()) return std::nullopt;
    return text.str();
}

int Refused(const std::string& message) {
    std::fprintf(stderr, "velmarine-run: %s\n", message.c_str());
    return velmarine::cli::kExitUsage;
}

}  // namespace

int main(int argc, char* argv[]) {
    using velmarine::cli::Parsed;
    // Texts in the user's message language, numbers in the locale's marks.
    velmarine::present::UseLanguage(velmarine::present::MessageLanguageOfProcess());
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const Parsed parsed = velmarine::cli::ParseArguments(arguments);
    switch (parsed.kind) {
        case Parsed::Kind::Help:
            return Written(velmarine::cli::HelpText());
        case Parsed::Kind::Version:
            return Written(velmarine::cli::VersionText(VELMARINE_VERSION));
        case Parsed::Kind::Error:
            std::fprintf(stderr, "velmarine-run: %s\n", parsed.error.c_str());
            return velmarine::cli::kExitUsage;
        case Parsed::Kind::Run:
            break;
    }
    velmarine::cli::Options options = parsed.options;
    if (options.link) velmarine::cli::ApplyLink(options, LinkPairs(*options.link));
    if (options.data || options.dataSet || options.linkData) {
        std::string text = options.linkData.value_or("");
        if (options.data && !options.dataSet) {
            const std::optional<std::string> read = ReadInput(*options.data);
            if (!read)
                return Refused(velmarine::present::Filled(
                    velmarine::present::Translated("--data : « {file} » ne peut pas être lu"),
                    {{"file", *options.data}}));
            text = *read;
        }
        std::string error;
        const std::optional<std::string> report =
            velmarine::cli::DataAndReport(options, text, SystemNumberStyle(), error);
        return report ? Written(*report) : Refused(error);
    }
    if (options.classCode && !options.pupil)
        return Written(velmarine::cli::ClassAndReport(options, SystemNumberStyle()));
    return Written(velmarine::cli::RunAndReport(options, SystemNumberStyle()));
}
