#!/usr/bin/env bash
# Installs the build into a scratch prefix (cmake --install with DESTDIR) and builds the Debian
# package and unpacks it (dpkg -x, never installed), then checks each tree: its files and
# links, the library's SONAME and exports, the programs' RUNPATH, the desktop entry, the man
# pages, a C program built through pkg-config, and the installed programs running on the
# emulated digitiser with no LD_LIBRARY_PATH.
#
# usage: check_install.sh BUILD_DIR SOURCE_DIR LIBDIR [EXTRA_FILE...]
#   LIBDIR      the library folder relative to the prefix (CMAKE_INSTALL_LIBDIR)
#   EXTRA_FILE  further files expected in the tree, relative to the prefix
set -euo pipefail
build=$1 source=$2 libdir=$3
shift 3
extra=("$@")
cmake=${CMAKE:-cmake} cpack=${CPACK:-cpack} # the build's own, when ctest runs this

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quivex-packaging.XXXXXX")
pid=""
finish() {
    local rc=$?
    if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi
    if [ "$rc" -eq 0 ]; then rm -rf "$scratch"; else echo "scratch trees kept in $scratch" >&2; fi
}
trap finish EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in "$cmake" "$cpack" readelf nm pkg-config cc desktop-file-validate groff file dpkg-deb \
    dpkg-shlibdeps; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/deps.sh installs it)"
done
unset LD_LIBRARY_PATH
export QVAPORT_DEVICE=emulator HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config"
unset QVAPORT_EMULATOR
mkdir -p "$HOME"

# The tree under a prefix: exactly these files and links, no test or benchmark programs.
expected_listing() {
    local p=$1
    {
        printf '%s\n' "${p}bin/quivex" "${p}bin/qvaport-capture" "${p}include/qvaport.h" \
            "${p}$libdir/libqvaport.so -> libqvaport.so.1" \
            "${p}$libdir/libqvaport.so.1 -> libqvaport.so.1.0.0" \
            "${p}$libdir/libqvaport.so.1.0.0" "${p}$libdir/pkgconfig/qvaport.pc" \
            "${p}share/applications/quivex.desktop" \
            "${p}share/icons/hicolor/scalable/apps/quivex.svg" \
            "${p}share/man/man1/quivex.1.gz" "${p}share/man/man1/qvaport-capture.1.gz" \
            "${p}share/quivex/QUIVEX.html"
        for f in "${extra[@]}"; do echo "$p$f"; done
    } | LC_ALL=C sort
}
check_listing() { # top prefix-within-top
    local top=$1 p=$2 actual
    actual=$(cd "$top" && find . -mindepth 1 \( -type l -printf '%P -> %l\n' \) -o \
        \( -type f -printf '%P\n' \) -o \( -type d -o -printf '%P (odd file type)\n' \) |
        LC_ALL=C sort)
    [ "$actual" = "$(expected_listing "$p")" ] ||
        fail "tree $top differs:"$'\n'"$(diff <(expected_listing "$p") <(echo "$actual"))"
}

# The library and the programs as linked: SONAME, exports, RUNPATH, resolution without help.
check_linkage() {
    local root=$1 lib
    lib=$(realpath "$root/$libdir/libqvaport.so.1.0.0")
    readelf -d "$lib" | grep -q 'Library soname: \[libqvaport.so.1\]$' ||
        fail "$lib has no SONAME libqvaport.so.1"
    "$cmake" -DLIBRARY="$lib" -P "$source/tests/driver/check_exports.cmake"
    for program in "$root"/bin/*; do
        local dynamic resolved
        dynamic=$(readelf -d "$program")
        grep -q 'Shared library: \[libqvaport.so.1\]$' <<<"$dynamic" ||
            fail "$program does not need libqvaport.so.1"
        grep -qE "\((RUNPATH|RPATH)\) +Library r(un)?path: \[\\\$ORIGIN/\.\./$libdir\]$" <<<"$dynamic" ||
            fail "$program has no relative RUNPATH: $(grep -i path <<<"$dynamic" || echo none)"
        resolved=$(ldd "$program" | awk '$1 == "libqvaport.so.1" { print $3 }')
        [ -n "$resolved" ] && [ "$(realpath "$resolved")" = "$lib" ] ||
            fail "$program resolves libqvaport.so.1 to '${resolved}', not $lib"
    done
}

# What a user reads and what the desktop shows.
check_documents() {
    local root=$1 page name line
    # Hints too: without a main category the entry lands in a catch-all menu.
    local report
    report=$(desktop-file-validate "$root/share/applications/quivex.desktop" 2>&1) &&
        [ -z "$report" ] || fail "desktop-file-validate: $report"
    grep -qx 'Icon=quivex' "$root/share/applications/quivex.desktop" || fail "Icon is not quivex"
    [ "$(file -b --mime-type "$root/share/icons/hicolor/scalable/apps/quivex.svg")" = image/svg+xml ] ||
        fail "the icon is not an SVG image"
    cmp -s "$root/share/quivex/QUIVEX.html" "$source/app/help/QUIVEX.html" ||
        fail "the installed help document differs from app/help/QUIVEX.html"
    for page in "$root"/share/man/man1/*.1.gz; do
        name=$(basename "$page" .1.gz)
        local warnings
        warnings=$(zcat "$page" | groff -man -Tutf8 -ww -z 2>&1) || fail "groff failed on $page"
        [ -z "$warnings" ] || fail "$page: $warnings"
        line=$(zcat "$page" | sed -n '/^\.SH NAME$/{n;s/\\-/-/g;p;q}')
        [[ "$line" == "$name - "* ]] || fail "$page has no NAME line for $name: '$line'"
    done
}

# A C program built from pkg-config alone against this tree, run on the emulated digitiser.
check_pkg_config() {
    local root=$1 out flags
    export PKG_CONFIG_LIBDIR="$root/$libdir/pkgconfig" PKG_CONFIG_PATH=""
    [ "$(pkg-config --modversion qvaport)" = 1.0.0 ] || fail "pkg-config finds no qvaport 1.0.0"
    [ "$(realpath "$(pkg-config --variable=libdir qvaport)")" = "$(realpath "$root/$libdir")" ] ||
        fail "qvaport.pc points at $(pkg-config --variable=libdir qvaport)"
    flags=$(pkg-config --cflags --libs qvaport)
    # shellcheck disable=SC2086 # the flags are words
    cc -std=c11 -Wall -Wextra -Wpedantic -Werror "$source/tests/packaging/pc_consumer.c" \
        $flags -Wl,-rpath,"$(pkg-config --variable=libdir qvaport)" -o "$scratch/pc_consumer" ||
        fail "the C program does not build with: $flags"
    unset PKG_CONFIG_LIBDIR PKG_CONFIG_PATH
    out=$("$scratch/pc_consumer") || fail "the C program failed"
    [ "$out" = "dev_type 1" ] || fail "the C program printed '$out'"
}

# The installed programs, started as a user would: quivex through the desktop entry's Exec
# line with only the tree's bin folder added to PATH.
check_programs() {
    local root=$1 exec_line lib out rc=0
    lib=$(realpath "$root/$libdir/libqvaport.so.1.0.0")
    exec_line=$(sed -n 's/^Exec=//p' "$root/share/applications/quivex.desktop")
    [ "$exec_line" = quivex ] || fail "unexpected Exec line '$exec_line'"
    PATH="$root/bin:$PATH" QT_QPA_PLATFORM=offscreen $exec_line >"$scratch/quivex.log" 2>&1 &
    pid=$!
    sleep 3
    kill -0 "$pid" 2>/dev/null || fail "quivex ended at start-up: $(cat "$scratch/quivex.log")"
    grep -qF "$lib" "/proc/$pid/maps" || fail "quivex has not loaded $lib"
    [ "$(realpath "/proc/$pid/exe")" = "$(realpath "$root/bin/quivex")" ] ||
        fail "the Exec line started $(realpath "/proc/$pid/exe")"
    # SIGTERM closes it cleanly (the library stopped) with exit status 0.
    kill -TERM "$pid"
    wait "$pid" || rc=$?
    pid=""
    [ "$rc" -eq 0 ] ||
        fail "quivex ended with $rc on SIGTERM: $(cat "$scratch/quivex.log")"

    out=$(QVAPORT_EMULATOR="ch1=dc:7.5,ch2=dc:-3" "$root/bin/qvaport-capture" --rate 19 \
        --count 40 --coupling1 dc --coupling2 dc --range2 2) || fail "qvaport-capture failed"
    # 7.5 V at 30 V full scale is 32 counts; -3 V at 6 V full scale is -64.
    [ "$(head -n1 <<<"$out")" = "index ch1 ch2" ] && [ "$(wc -l <<<"$out")" -eq 41 ] &&
        [ "$(tail -n1 <<<"$out")" = "39 32 -64" ] || fail "qvaport-capture printed:"$'\n'"$out"
}

check_tree() { # top prefix-within-top
    check_listing "$1" "$2"
    check_linkage "$1/${2%/}"
    check_documents "$1/${2%/}"
    check_pkg_config "$1/${2%/}"
    check_programs "$1/${2%/}"
}

echo "== cmake --install into DESTDIR"
DESTDIR="$scratch/destdir" "$cmake" --install "$build" --prefix /usr/local >"$scratch/install.log" ||
    fail "cmake --install failed: $(cat "$scratch/install.log")"
check_tree "$scratch/destdir" usr/local/

echo "== cpack -G DEB, unpacked with dpkg -x"
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/cpack" >"$scratch/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$scratch/cpack.log")"
deb=("$scratch"/cpack/quivex_*.deb)
[ ${#deb[@]} -eq 1 ] && [ -f "${deb[0]}" ] || fail "no single package: $(ls "$scratch/cpack")"
[ "$(dpkg-deb -f "${deb[0]}" Package)" = quivex ] || fail "the package is not named quivex"
[ "$(dpkg-deb -f "${deb[0]}" Architecture)" = "$(dpkg --print-architecture)" ] ||
    fail "the package is for $(dpkg-deb -f "${deb[0]}" Architecture)"
depends=$(dpkg-deb -f "${deb[0]}" Depends)
depends_names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//')
for needed in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6; do
    grep -qxF "$needed" <<<"$depends_names" ||
        fail "Depends lacks $needed (dpkg-shlibdeps): $depends"
done
dpkg -x "${deb[0]}" "$scratch/unpacked"
check_tree "$scratch/unpacked" usr/
echo "both trees pass"
