// SPDX-License-Identifier: GPL-3.0-or-later
// layer_ts writes the page's module of the presentation layer's names and
// numbers (web/src/generated/layer.ts) from the layer's own tables, so that
// the page never writes them again: the result boxes' keys and the series'
// numbers. The page's build runs it (web/build.mjs); the file is not kept
// in the repository.
//
//   layer_ts            prints the module
//   layer_ts FILE       writes it into FILE (replaced whole, or left as it was)

#include <cstdio>
#include <iostream>
#include <ostream>

#include "present/names.h"
#include "tools/digest_tool.h"

namespace {

using namespace velmarine::present;

void WriteModule(std::ostream& out) {
    out << "// Written by tools/layer_ts from the presentation layer's tables; do not edit.\n"
           "// web/build.mjs writes it again at every build of the page.\n\n";

    out << "// The result boxes by their names in the presentation layer (Box).\n"
           "export type BoxKey =\n";
    for (const Box box : kAllBoxes) out << "    | \"" << BoxKey(box) << "\"\n";
    out << "    ;\n\n";

    out << "// Series1..Series" << kSeriesCount << ": Chart1 draws Series" << Number(Series::Values)
        << ", Chart2 the others.\n"
        << "export const kSeriesCount = " << kSeriesCount << ";\n"
        << "// The binomial's counts, Series" << Number(Series::Binomial)
        << ", at this index of Chart2's series (Series" << Number(Series::TallyBars) << " at 0).\n"
        << "export const kBinomialIndex = " << Number(Series::Binomial) - Number(Series::TallyBars)
        << ";\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: layer_ts [FILE]\n");
        return 2;
    }
    if (argc == 1) {
        WriteModule(std::cout);
        return std::cout ? 0 : 1;
    }
    return velmarine::tools::WriteAtomically(argv[1], "layer_ts", WriteModule) ? 0 : 1;
}
