#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Gathers the program's texts into po/velmarine.pot and merges them into each
# po/<language>.po of po/LINGUAS, for translators. Run it after adding or
# changing a text; the build then refuses any text left untranslated.
#   tools/update_po.sh          update the files
#   tools/update_po.sh --check  fail when po/velmarine.pot is not up to date,
#                               or a catalogue is malformed or lacks a text
set -euo pipefail
cd "$(dirname "$0")/.."

pot=$(mktemp --suffix=.pot)
trap 'rm -f "$pot"' EXIT
# Texts are marked ToTranslate, Translated or TranslatedCount (present/catalogue.h).
mapfile -t sources < <(git ls-files --cached --others --exclude-standard -- 'core/*.cpp' 'core/*.h' 'present/*.cpp' 'present/*.h' \
                           'cli/*.cpp' 'cli/*.h' 'window/*.cpp' 'window/*.h' 'web/wasm/*.cpp' |
                       LC_ALL=C sort)
xgettext --language=C++ --from-code=UTF-8 --keyword= --keyword=ToTranslate \
    --keyword=Translated --keyword=TranslatedCount:1,2 --keyword=UiText --add-comments=TRANSLATORS: \
    --flag=ToTranslate:1:no-c-format --flag=Translated:1:no-c-format \
    --flag=TranslatedCount:1:no-c-format --flag=TranslatedCount:2:no-c-format \
    --flag=UiText:1:no-c-format --copyright-holder="Velmarine's authors" \
    --package-name=Velmarine --msgid-bugs-address=none --no-location --sort-output \
    --output="$pot" "${sources[@]}"
# The date changes on every run; keep the file's own when nothing else does.
sed -i '/^"POT-Creation-Date:/d' "$pot"

languages() { grep -v '^#' po/LINGUAS | tr -s ' \t' '\n' | grep -v '^$'; }

if [ "${1:-}" = --check ]; then
    if ! diff -u po/velmarine.pot "$pot"; then
        echo "po/velmarine.pot is out of date: run tools/update_po.sh" >&2
        exit 1
    fi
    for code in $(languages); do
        msgfmt --check --output-file=/dev/null "po/$code.po"
        # Every text of the program, translated (msgcmp names the missing ones).
        msgcmp "po/$code.po" po/velmarine.pot
    done
    exit 0
fi
cp "$pot" po/velmarine.pot
for code in $(languages); do
    msgmerge --quiet --update --backup=none --no-wrap --no-location --sort-output \
        "po/$code.po" po/velmarine.pot
done
