#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package as the README says and checks it: the control
# fields, Depends computed from the linked libraries, the exact file list,
# every library of the packaged program resolving and the program starting,
# lintian with no error, and the desktop entry and AppStream metadata valid.
#
# With a build folder as argument (test.sh passes its release build) it packs
# that build instead of making the package preset's: the installed files are
# the same, since the tests and benchmarks install nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
velmarine_install_deps "${velmarine_test_packages[@]}"

build=${1:-}
if [ -z "$build" ]; then
    cmake --preset package
    cmake --build --preset package -j "$velmarine_jobs"
    cpack --preset package
    build=build/package
else
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$build" >/dev/null
fi

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
deb=$build/velmarine_${version}_${arch}.deb
failures=0
check() {  # check DESCRIPTION COMMAND...: runs the command, counts a failure
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else echo "FAIL: $what" >&2; failures=$((failures + 1)); fi
}
field() { dpkg-deb -f "$deb" "$1"; }

check "$deb exists" test -f "$deb"
check "Package velmarine" test "$(field Package)" = velmarine
check "Version $version" test "$(field Version)" = "$version"
check "Architecture $arch" test "$(field Architecture)" = "$arch"
check "Section math" test "$(field Section)" = math
check "Maintainer is a name and an address" \
    grep -Eq '^[^<]+ <[^@>]+@[^>]+>$' <<<"$(field Maintainer)"
# A summary line, then a long description of at least one more line.
check "Description has a summary and a long part" \
    test "$(field Description | sed -n '1{/./p}; 2{/^ ./p}' | wc -l)" -eq 2
depends=$(field Depends)
echo "Depends: $depends"
for lib in libqt6widgets6 libqcustomplot2.1-qt6 libqt6svg6 libqrcodegencpp1 libc6 fonts-liberation2; do
    check "Depends names $lib" grep -Eq "(^|, )$lib( |,|$)" <<<"$depends"
done

expected_files="./usr/bin/velmarine
./usr/bin/velmarine-run
./usr/share/applications/velmarine.desktop
./usr/share/doc/velmarine/changelog.gz
./usr/share/doc/velmarine/copyright
./usr/share/icons/hicolor/scalable/apps/velmarine.svg
./usr/share/man/man1/velmarine-run.1.gz
./usr/share/man/man1/velmarine.1.gz
./usr/share/metainfo/org.example.velmarine.metainfo.xml"
files=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sort)
check "the package holds exactly the expected files" test "$files" = "$expected_files"
[ "$files" = "$expected_files" ] || diff <(echo "$expected_files") <(echo "$files") || true

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
program=$root/usr/bin/velmarine
ldd_out=$(ldd "$program")
check "every library of usr/bin/velmarine resolves" test -z "$(grep 'not found' <<<"$ldd_out")"
grep 'not found' <<<"$ldd_out" || true
# The program runs until killed: a start that fails ends it early.
started() {
    local rc=0
    QT_QPA_PLATFORM=offscreen timeout 3 "$program" >/dev/null 2>&1 || rc=$?
    [ "$rc" -eq 124 ]
}
check "the packaged program starts (offscreen)" started
run_program=$root/usr/bin/velmarine-run
check "velmarine-run prints a run" \
    test "$("$run_program" --lambda 49 --n 1000 --seed 123456789 | wc -l)" -eq 16
check "velmarine-run --version names version $version" \
    grep -q " $version\$" <<<"$("$run_program" --version | head -1)"
check "changelog.gz begins with version $version" \
    test "$(zcat "$root/usr/share/doc/velmarine/changelog.gz" | dpkg-parsechangelog -l - -S Version)" = "$version"

check "desktop-file-validate" desktop-file-validate "$root/usr/share/applications/velmarine.desktop"
check "appstreamcli validate --no-net" \
    appstreamcli validate --no-net "$root/usr/share/metainfo/org.example.velmarine.metainfo.xml"
check "appstreamcli validate-tree --no-net" appstreamcli validate-tree --no-net "$root"
# lintian's exit status says whether it found an error; warnings are listed.
lint() { lintian --fail-on error "$deb"; }
check "lintian reports no error" lint

if [ "$failures" -ne 0 ]; then
    echo "package test: $failures check(s) failed" >&2
    exit 1
fi
echo "package test: all checks passed"
