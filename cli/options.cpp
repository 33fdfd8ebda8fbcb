// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/options.h"

#include "present/binomial.h"
#include "present/catalogue.h"
#include "present/class_view.h"
#include "present/data_input.h"
#include "present/form.h"
#include "present/inputs.h"
#include "present/process.h"

namespace velmarine::cli {
namespace {

// An option that takes a whole number and the range it accepts.
struct NumberOption {
    // The exact spelling matched against an argument, after any "=value" is split off, and the
    // name quoted in every error about the option.
    std::string_view name;
    // Inclusive bounds. ReadNumber enforces them and Expected prints them, so the help line and
    // the check cannot disagree.
    std::int64_t minimum, maximum;
};
// The λ bounds come from the shared present ranges, so the command line accepts exactly what the
// window accepts.
constexpr NumberOption kLambda{"--lambda", present::kLambdaRange.minimum,
                               present::kLambdaRange.maximum};
constexpr NumberOption kPoints{"--n", present::kPointsRange.minimum, present::kPointsRange.maximum};
// The upper bound kSeedLast lets the value pass through the uint32 cast in ParseArguments
// unchanged.
constexpr NumberOption kSeed{"--seed", 0, present::kSeedLast};
// Below λ it is raised to λ, as the window's box raises it.
constexpr NumberOption kBinomial{"--binomial", 1, present::kBinomialLast};
// Like --window and --thin, this option only shapes --process, and ParseArguments refuses it when
// --process is absent.
constexpr NumberOption kArrivals{"--arrivals", 0, present::kShownArrivalsLast};
// --pupils and --pupil share one range, so a pupil number can never exceed the largest class size.
// Both options are valid only with --class.
constexpr NumberOption kPupils{"--pupils", present::kClassPupilsRange.minimum,
                               present::kClassPupilsRange.maximum};
constexpr NumberOption kPupil{"--pupil", present::kClassPupilsRange.minimum,
                              present::kClassPupilsRange.maximum};

// The bounds are written with std::to_string, in plain digits rather than locale marks. For
// example, a range of 2 to 60000 fills the text with "2" and "60000".
std::string Expected(const NumberOption& o) {
    return present::Filled(
        present::Translated("un entier de {min} à {max} est attendu"),
        {{"min", std::to_string(o.minimum)}, {"max", std::to_string(o.maximum)}});
}

// Only kind and error are set; the options stay default, because main reads only the error for
// this kind.
Parsed Error(std::string text) {
    Parsed p;
    p.kind = Parsed::Kind::Error;
    p.error = std::move(text);
    return p;
}

// The value of a number option, or the error line that names it and its range.
std::optional<std::int64_t> ReadNumber(const NumberOption& o, std::string_view text,
                                       std::string& error) {
    // Text that is not a whole number fails here, before any range check, and its error names the
    // option and echoes the raw text.
    const std::optional<std::int64_t> value = present::ParseWholeNumber(text);
    if (!value) {
        error = present::Filled(
            present::Translated("{option} : « {text} » n'est pas un nombre ; {expected}"),
            {{"option", o.name}, {"text", text}, {"expected", Expected(o)}});
        return std::nullopt;
    }
    // Both ends are inclusive. With kSeed, "0" is accepted and "-1" parses as a number but is
    // refused as out of range.
    if (*value < o.minimum || *value > o.maximum) {
        error =
            present::Filled(present::Translated("{option} : {text} est hors limites ; {expected}"),
                            {{"option", o.name}, {"text", text}, {"expected", Expected(o)}});
        return std::nullopt;
    }
    return value;
}

}  // namespace

// Every option that needs a value reports a missing value through this line, with a hint
// describing what it expects.
Parsed MissingValue(std::string_view option, std::string_view expected) {
    return Error(present::Filled(present::Translated("{option} : valeur manquante ; {expected}"),
                                 {{"option", option}, {"expected", expected}}));
}

// Arguments are read left to right, and the first error returns at once. A repeated option
// overwrites its earlier value. The combination checks run only after the loop, once every option
// is known.
Parsed ParseArguments(const std::vector<std::string_view>& arguments) {
    Parsed p;
    p.kind = Parsed::Kind::Run;
    // These flags track whether --lambda and --n were given. The later check needs them because
    // ApplyLink treats a value of 0 as absent.
    bool haveLambda = false;
    bool havePoints = false;
    // The options that shape --process, refused without it.
    std::optional<std::string_view> processOnly;
    // The options that shape --class, refused without it.
    std::optional<std::string_view> classOnly;
    // i is also advanced inside valueOf when an option takes the following argument as its value.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view argument = arguments[i];
        std::optional<std::string_view> attached;
        // Only arguments starting with "--" are split, and only at the first "=": "--format=a=b"
        // gives the value "a=b". A single-dash argument like "-x=1" stays whole and is reported as
        // unknown.
        if (const std::size_t equals = argument.find('=');
            argument.starts_with("--") && equals != std::string_view::npos) {
            attached = argument.substr(equals + 1);
            argument = argument.substr(0, equals);
        }
        // The option's value: attached ("--format=json"), or the next argument.
        const auto valueOf = [&]() -> std::optional<std::string_view> {
            if (attached) return *attached;
            // The next argument is taken whatever it looks like, so in "--lambda --n 5" the text
            // "--n" becomes λ's value and is refused as not a number.
            if (i + 1 < arguments.size()) return arguments[++i];
            return std::nullopt;
        };

        // The option is identified by pointer, and the branches below compare that pointer against
        // each constant's address.
        const NumberOption* number = nullptr;
        for (const NumberOption* o :
             {&kLambda, &kPoints, &kSeed, &kBinomial, &kArrivals, &kPupils, &kPupil})
            if (argument == o->name) number = o;
        if (number) {
            const std::optional<std::string_view> given = valueOf();
            if (!given) return MissingValue(number->name, Expected(*number));
            const std::string_view text = *given;
            std::string error;
            // A failure returns the error at once, so an invalid value is reported even when
            // --help appears elsewhere on the line.
            const auto value = ReadNumber(*number, text, error);
            if (!value) return Error(error);
            if (number == &kLambda) {
                // The range check has already run, so the cast receives a value inside
                // kLambdaRange.
                p.options.lambda = static_cast<std::int32_t>(*value);
                haveLambda = true;
            } else if (number == &kPoints) {
                p.options.n = static_cast<std::int32_t>(*value);
                havePoints = true;
            } else if (number == &kBinomial) {
                // The value is stored exactly as given, without being compared to λ here.
                p.options.binomial = *value;
            } else if (number == &kArrivals) {
                p.options.processArrivals = *value;
                // Only the most recently seen process-shaping option is remembered; it is the one
                // named if --process turns out to be missing.
                processOnly = number->name;
            } else if (number == &kPupils) {
                p.options.classPupils = static_cast<std::int32_t>(*value);
                classOnly = number->name;
            } else if (number == &kPupil) {
                p.options.pupil = static_cast<std::int32_t>(*value);
                classOnly = number->name;
            } else {
                // The only option left at this point is kSeed.
                p.options.seed = static_cast<std::uint32_t>(*value);
            }
            continue;
        }

        // These three options take free text, which is stored as a string rather than viewed,
        // because the views point into argv.
        if (argument == "--link" || argument == "--data" || argument == "--data-set") {
            const std::optional<std::string_view> given = valueOf();
            // Each of the three options gets its own description of the expected value.
            if (!given)
                return MissingValue(
                    argument,
                    argument == "--link" ? present::Translated("l'adresse d'un lien de la page")
                    : argument == "--data"
                        ? present::Translated("un fichier de valeurs, ou - pour l'entrée standard")
                        : present::Translated("chevaux, particules ou bombes"));
            std::string value(*given);
            if (argument == "--link") {
                p.options.link = std::move(value);
            } else if (argument == "--data") {
                p.options.data = std::move(value);
            } else {
                // A --data-set name is checked here. A data set that arrives through --link is
                // classified later, in ApplyLink.
                if (!present::ClassicSetById(value))
                    return Error(present::Filled(
                        present::Translated("{option} : « {text} » n'est pas un jeu connu ; "
                                            "chevaux, particules ou bombes"),
                        {{"option", argument}, {"text", value}}));
                // value is moved into the options only after the check, since the error above
                // still uses it.
                p.options.dataSet = std::move(value);
            }
            continue;
        }

        // Both options shape --process. Each is parsed by its present function and refused through
        // the same message.
        if (argument == "--window" || argument == "--thin") {
            const bool window = argument == "--window";
            const char* expected = present::Translated(window ? present::kWindowLengthExpected
                                                              : present::kThinExpected);
            const std::optional<std::string_view> given = valueOf();
            if (!given) return MissingValue(argument, expected);
            const std::string_view value = *given;
            // The refusal quotes the option name without its "=value", the given text, and the
            // expected hint.
            const auto refused = [&] {
                return Error(present::Filled(
                    present::Translated("{option} : « {text} » n'est pas admis ; {expected}"),
                    {{"option", argument}, {"text", value}, {"expected", expected}}));
            };
            if (window) {
                const std::optional<std::int32_t> quarters = present::ParseWindowLength(value);
                if (!quarters) return refused();
                p.options.processQuarters = *quarters;
            } else {
                const std::optional<double> thin = present::ParseThinProbability(value);
                if (!thin) return refused();
                p.options.processThin = *thin;
            }
            // Both --window and --thin mark themselves as process-only, just as --arrivals does.
            processOnly = argument;
            continue;
        }

        // --class takes a code and --interval takes a kind. Only --interval depends on --class.
        if (argument == "--class" || argument == "--interval") {
            const bool code = argument == "--class";
            const char* expected = code ? present::Translated(present::kClassCodeExpected)
                                        : present::Translated("exact ou wald");
            const std::optional<std::string_view> given = valueOf();
            if (!given) return MissingValue(argument, expected);
            const std::string_view value = *given;
            if (code) {
                // What is stored is the parsed result, not the raw argument text.
                std::optional<std::string> parsed = present::ParseClassCode(value);
                if (!parsed)
                    return Error(
                        present::RefusedLine(argument, value, present::kClassCodeExpected));
                p.options.classCode = std::move(*parsed);
            } else {
                const std::optional<IntervalKind> kind = present::ParseIntervalKind(value);
                if (!kind)
                    return Error(present::Filled(
                        present::Translated("{option} : « {text} » n'est pas admis ; {expected}"),
                        {{"option", argument}, {"text", value}, {"expected", expected}}));
                p.options.classInterval = *kind;
                // --class itself sets no classOnly, because it is the option the others depend on.
                classOnly = argument;
            }
            continue;
        }

        // Only the exact lowercase words "text" and "json" are accepted.
        if (argument == "--format") {
            const char* expected = present::Translated("text ou json");
            const std::optional<std::string_view> given = valueOf();
            if (!given) return MissingValue(argument, expected);
            const std::string_view value = *given;
            if (value == "text") {
                p.options.format = Format::Text;
            } else if (value == "json") {
                p.options.format = Format::Json;
            } else {
                return Error(present::Filled(
                    present::Translated("{option} : « {text} » n'est pas un format connu ; "
                                        "{expected}"),
                    {{"option", argument}, {"text", value}, {"expected", expected}}));
            }
            continue;
        }

        // Flags take no value, so "--values=1" or "--help=x" is an error rather than being
        // silently ignored.
        const bool flag = argument == "--values" || argument == "--tally" || argument == "--urn" ||
                          argument == "--process" || argument == "--help" ||
                          argument == "--version";
        if (flag && attached)
            return Error(present::Filled(present::Translated("{option} : ne prend pas de valeur"),
                                         {{"option", argument}}));
        if (argument == "--values") {
            p.options.values = true;
        } else if (argument == "--tally") {
            p.options.tally = true;
        } else if (argument == "--urn") {
            p.options.urn = true;
        } else if (argument == "--process") {
            p.options.process = true;
        } else if (argument == "--help") {
            // Help does not stop the loop. A later unknown or invalid argument still turns the
            // result into an error.
            p.kind = Parsed::Kind::Help;
        } else if (argument == "--version") {
            // --help takes precedence in either order: "--help --version" keeps Help, and
            // "--version --help" is overwritten by Help.
            if (p.kind != Parsed::Kind::Help) p.kind = Parsed::Kind::Version;
        } else if (argument.starts_with("-")) {
            return Error(present::Filled(
                present::Translated(
                    "option inconnue « {option} » ; velmarine-run --help les décrit"),
                {{"option", arguments[i]}}));
        } else {
            return Error(present::Filled(
                present::Translated(
                    "argument inattendu « {argument} » ; velmarine-run --help décrit les options"),
                {{"argument", arguments[i]}}));
        }
    }
    // These combination checks apply only to a Run, so "--help --arrivals 5" still shows help.
    if (p.kind == Parsed::Kind::Run && processOnly && !p.options.process)
        return Error(present::Filled(present::Translated("{option} : ne sert qu'avec --process"),
                                     {{"option", *processOnly}}));
    // Every class-only option requires a class code, whichever option set classOnly.
    if (p.kind == Parsed::Kind::Run && classOnly && !p.options.classCode)
        return Error(present::Filled(present::Translated("{option} : ne sert qu'avec --class"),
                                     {{"option", *classOnly}}));
    // A class draws its own values, so it cannot be combined with loaded data.
    if (p.kind == Parsed::Kind::Run && p.options.classCode && (p.options.data || p.options.dataSet))
        return Error(present::Translated(present::kNoClassForData));
    // A pupil's seed follows from the class code.
    if (p.kind == Parsed::Kind::Run && p.options.classCode && p.options.seed)
        return Error(present::Filled(present::Translated("{option} : ne sert pas avec --class"),
                                     {{"option", kSeed.name}}));
    // Runs from a link or from data skip the λ and N requirement: ApplyLink or the data supplies
    // these values later.
    if (p.kind != Parsed::Kind::Run || p.options.link || p.options.data || p.options.dataSet)
        return p;
    // The check relies on whether --lambda was seen, not on its value, so the error names the
    // missing option and its range.
    if (!haveLambda)
        return Error(present::Filled(present::Translated("{option} manquant ; {expected}"),
                                     {{"option", kLambda.name}, {"expected", Expected(kLambda)}}));
    // --n is required in the same way as --lambda, and is checked second, so with both missing
    // only λ is reported.
    if (!havePoints)
        return Error(present::Filled(present::Translated("{option} manquant ; {expected}"),
                                     {{"option", kPoints.name}, {"expected", Expected(kPoints)}}));
    // A plain run arrives here with λ and N set and every option combination already checked.
    return p;
}

// Fills in whatever the command line left unset from the link's parameters. Options given
// explicitly always win.
void ApplyLink(Options& options, const present::LinkParameters& parameters) {
    // Fields missing from the link come back empty; the lines below fall back to the form's
    // initial values or leave the field unset.
    const present::RunLink link = present::ReadRunLink(parameters);
    // 0 is below both ranges: the option was not given.
    if (options.lambda == 0)
        options.lambda = link.lambda.value_or(present::form::kSpinEdit2.initial);
    // With neither --n nor an n in the link, N takes the initial value of the form's spin box.
    if (options.n == 0) options.n = link.n.value_or(present::form::kSpinEdit1.initial);
    // The link's seed may itself be empty, and then the run keeps no fixed seed.
    if (!options.seed) options.seed = link.seed;
    // A binomial from the link is used only when the command line left the binomial empty.
    if (!options.binomial && link.binomial) options.binomial = *link.binomial;
    // Link data is ignored when --data or --data-set was given, so the command line's source of
    // values wins.
    if (!link.data || options.data || options.dataSet) return;
    // A known set name becomes a data set. Anything else is treated as inline values and converted
    // into the text that main passes to DataAndReport.
    if (present::ClassicSetById(*link.data)) {
        options.dataSet = *link.data;
    } else {
        options.linkData = present::DataInputOfLink(*link.data);
    }
}

// Two translated paragraphs: the general usage, then the class options. Each is looked up on its
// own.
std::string HelpText() {
    std::string text = present::Translated(
        "Usage : velmarine-run --lambda L --n N [--seed S] [--binomial B] [--values] [--tally]\n"
        "                      [--urn]\n"
        "        velmarine-run --link ADRESSE [--binomial B] [--values] [--tally] [--urn]\n"
        "        velmarine-run --data FICHIER | --data-set JEU [--values] [--tally]\n"
        "        velmarine-run … --process [--window T] [--thin P] [--arrivals K]\n"
        "Tire N valeurs de la loi de Poisson de moyenne L et écrit ce que la fenêtre\n"
        "de Velmarine montre après ce tirage : une ligne par case de résultat\n"
        "(nom, tabulation, libellé, tabulation, texte), la graine du tirage, puis\n"
        "la ligne de l'ajustement du χ².\n"
        "\n"
        "  --lambda L   moyenne demandée, un entier de 1 à 50000\n"
        "  --n N        nombre de valeurs à tirer, un entier de 2 à 60000\n"
        "  --seed S     graine du générateur, un entier de 0 à 4294967295 ;\n"
        "               sans elle, une graine nouvelle à chaque tirage\n"
        "  --link ADRESSE\n"
        "               le tirage d'un lien de la page Velmarine, ses λ, N, graine et n\n"
        "               de la binomiale (…#lambda=49&n=1000&graine=123456789), ou ses\n"
        "               données, montrées comme avec --data (…#donnees=chevaux,\n"
        "               …#donnees=0:109,1:65,2:22,3:3,4:1)\n"
        "  --binomial B la loi binomiale B(B ; λ/B), B de λ à 1000000000 (en dessous,\n"
        "               λ) : ajoute la ligne de son écart total à la loi de Poisson,\n"
        "               et à --tally la colonne « Binomiale » de ses effectifs\n"
        "  --data FICHIER\n"
        "               montre des données au lieu d'un tirage : une valeur par ligne,\n"
        "               ou des lignes « valeur;effectif » (tabulation, ; ou ,) ;\n"
        "               - pour l'entrée standard ; la ligne de l'estimation de λ suit\n"
        "               celle du χ²\n"
        "  --data-set JEU\n"
        "               un jeu classique : chevaux (Bortkiewicz, 1898), particules\n"
        "               (Rutherford et Geiger, 1910) ou bombes (Clarke, 1946)\n"
        "  --values     ajoute les valeurs tirées (en-tête « tirage\tvaleur »)\n"
        "  --tally      ajoute le diagramme (en-tête « valeur\ttirages\tPoisson\tGauss »)\n"
        "  --urn        ajoute l'urne du tirage : m, ses valeurs, les pioches refaites,\n"
        "               puis les cases de chaque valeur (en-tête « valeur\tcases\t64000·P »)\n"
        "               chacun après la légende du tirage (λ = … ; N = … ; graine …)\n"
        "  --process    ajoute le processus de Poisson du tirage : la valeur i est le\n"
        "               nombre d'arrivées dans [i − 1 ; i[ ; la ligne de λ, T, p et des\n"
        "               arrivées utilisées (au plus 1000000), les K premières arrivées\n"
        "               (en-tête « arrivée\tinstant\tfenêtre\tcouleur »), les lignes des\n"
        "               couleurs, les fenêtres de longueur T (« fenêtre\tarrivées ») et\n"
        "               leur χ² contre P(λT), les écarts entre arrivées\n"
        "               (« écart de\tà\tobservés\tattendus ») et leur χ² contre la loi\n"
        "               exponentielle de taux λ ; pour des données chargées, λ̂\n"
        "  --window T   longueur des fenêtres : 0,25, 0,5, 1 (le défaut), 2 ou 5\n"
        "  --thin P     probabilité qu'une arrivée soit colorée, de 0 à 1 (0,5 par défaut)\n"
        "  --arrivals K nombre d'arrivées listées, de 0 à 1000000 (100 par défaut)\n"
        "  --format json\n"
        "               écrit le rapport en un seul objet JSON dont chaque partie se lit\n"
        "               par son nom : boxes (Edit1…, SeedShown : label, text), lambda,\n"
        "               n, seed, lines (FitLine…), values, tally, urn (caption, header,\n"
        "               rows), process ; --format text, le défaut, écrit les lignes\n"
        "               ci-dessus\n"
        "  --help       affiche cette aide et quitte\n"
        "  --version    affiche la version et quitte\n"
        "\n"
        "Les nombres suivent la locale (LC_ALL, LC_NUMERIC, LANG), comme dans la\n"
        "fenêtre. Code de sortie : 0 en cas de succès, 1 si la sortie n'a pas pu être\n"
        "écrite, 2 pour un argument ou des données incorrects. Les textes suivent la\n"
        "langue des messages (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) ; le français quand\n"
        "elle n'a pas de traduction.\n");
    // The class's options, a paragraph of their own.
    text += present::Translated(
        "\n"
        "Une classe : velmarine-run --class CODE --lambda L --n N [--pupils M]\n"
        "                           [--interval exact|wald] | [--pupil P]\n"
        "  --class CODE le code de la classe, 3 à 12 lettres ou chiffres : la graine\n"
        "               de chaque élève suit du code et de son numéro ; écrit la\n"
        "               légende, une ligne par élève (en-tête « élève\tgraine\tmoyenne\t\n"
        "               IC bas\tIC haut\tcontient λ »), la ligne des moyennes, celle de\n"
        "               la couverture et le χ² de toute la classe\n"
        "  --pupils M   nombre d'élèves, de 1 à 1000 (30 par défaut)\n"
        "  --interval exact|wald\n"
        "               l'intervalle à 95 % de chaque élève : exact (Garwood, le\n"
        "               défaut) ou approché, moyenne ± 1,96·√(moyenne/N) (Wald)\n"
        "  --pupil P    le tirage de l'élève P seul, comme son écran le montre\n");
    // The result ends with a newline, so Written prints it unchanged.
    return text;
}

// The program name and the version line stay untranslated; only the licence lines follow the
// message language.
std::string VersionText(std::string_view version) {
    return "velmarine-run (Velmarine) " + std::string(version) + "\n" +
           present::Translated(
               "Licence GPLv3+ : GNU GPL version 3 ou ultérieure "
               "<https://gnu.org/licenses/gpl.html>.\n"
               "Ce programme est un logiciel libre ; vous pouvez le modifier et le redistribuer.\n"
               "Il n'est accompagné d'AUCUNE GARANTIE, dans les limites permises par la loi.\n");
}

}  // namespace velmarine::cli
