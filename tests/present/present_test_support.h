// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the calculator's and the fit table's tests share: a seeded run in its
// own record, the law's terms computed independently of the layer, and
// readers of the copied texts.

#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/run_data.h"
#include "present/number_text.h"
#include "present/run.h"

namespace velmarine::present::test {

// The law's terms, computed here from lgammal, independently of the layer.
inline long double Term(std::int32_t k, long double mu) {
    return expl(k * logl(mu) - mu - lgammal(k + 1.0L));
}

// A seeded run, plotted, in its own run data.
struct SeededRun {
    std::unique_ptr<RunData> data = std::make_unique<RunData>();
    RunResult result;
    SeededRun(std::int32_t lambda, std::int32_t n, std::uint32_t seed, char decimal = '.') {
        RunRequest request;
        request.lambda = lambda;
        request.n = n;
        request.seed = seed;
        request.style = StyleForSeparator(decimal);
        result = RunOnce(request, *data);
    }
    std::int64_t CountIn(std::int32_t first, std::int32_t last) const {
        std::int64_t count = 0;
        for (std::int32_t i = 1; i <= data->Summary.N; ++i)
            count += data->SampleList[i] >= first && data->SampleList[i] <= last;
        return count;
    }
};

inline std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, by)) parts.push_back(part);
    return parts;
}

inline double Read(std::string text) {
    for (char& c : text)
        if (c == ',') c = '.';
    for (std::size_t at = text.find('E'); at != std::string::npos; at = text.find('E'))
        text[at] = 'e';
    return std::stod(text);
}

}  // namespace velmarine::present::test
