# make deb's package: built, unpacked into a scratch root with dpkg -x, laid
# out as Debian lays out games (the full screen's module and the table's
# server in the game's own library folder), its dependencies taken from the
# program and the modules, the libraries loaded only when used (sound, the
# QR code) recommended by hand; the unpacked program runs, loads its full
# screen, finds its help file beside itself and hosts the table with the
# site it carries; its manual page renders; lintian reports no error; the
# build gives no warning.
#
#     bash test_deb.sh SOURCE_DIR BUILD_DIR [KEMI]
source "$(dirname "$0")/lib.sh"
source_dir=$1
# Kept between runs, so that a second run builds only what changed.
deb_build=$2/deb-test
# The site make test built (KEMI_WEB_SITE), or one the package builds itself.
deb=$("$source_dir/scripts/build-deb" "$deb_build" "$(nproc)" ${KEMI_WEB_SITE:+"$KEMI_WEB_SITE"} 2>"$2/deb-test.stderr") ||
    { cat "$2/deb-test.stderr" >&2; fail "scripts/build-deb failed"; }
# Built with Debian's flags, the compiler has nothing to say.
if grep -q 'warning:' "$2/deb-test.stderr"; then
    cat "$2/deb-test.stderr" >&2
    fail "the package build warns"
fi

field() { dpkg-deb --field "$deb" "$1"; }
version=$(field Version)
[ "$(basename "$deb")" = "kemi_${version}_$(dpkg --print-architecture).deb" ] ||
    fail "the package is named $(basename "$deb")"
[ "$(field Section)" = games ] || fail "section $(field Section)"
depends=$(field Depends)
for library in libncursesw6 libtinfo6 libstdc++6; do
    [[ "$depends" =~ (^|, )"$library"( |,|$) ]] || fail "Depends lacks $library: $depends"
done
[[ "$(field Recommends)" =~ (^|, )libqrencode4( |,|$) ]] || fail "Recommends lacks libqrencode4: $(field Recommends)"
[[ "$(field Recommends)" =~ (^|, )libasound2( |,|$) ]] || fail "Recommends lacks libasound2: $(field Recommends)"

root=$deb_build/root
rm -rf "$root"
dpkg -x "$deb" "$root" || fail "dpkg -x failed"
for file in usr/games/kemi usr/lib/games/kemi/kemi-screen.so usr/share/games/kemi/KEMIHELP.PDC usr/share/man/man6/kemi.6.gz \
    usr/share/doc/kemi/copyright usr/share/doc/kemi/changelog.gz usr/share/doc/kemi/charts-sample.txt \
    usr/share/applications/kemi.desktop usr/share/icons/hicolor/scalable/apps/kemi.svg \
    usr/share/bash-completion/completions/kemi \
    usr/lib/games/kemi/kemi-table.so usr/share/games/kemi/site/follow.html usr/share/games/kemi/site/kemi.wasm; do
    [ -f "$root/$file" ] || fail "not in the package: /$file"
done
cmp -s "$source_dir/data/KEMIHELP.PDC" "$root/usr/share/games/kemi/KEMIHELP.PDC" ||
    fail "the packed help file is not data/KEMIHELP.PDC"
grep -qx 'Terminal=true' "$root/usr/share/applications/kemi.desktop" || fail "the menu entry does not ask for a terminal"
grep -qx 'License: Expat' "$root/usr/share/doc/kemi/copyright" || fail "the copyright file names no MIT (Expat) licence"
[[ "$(zcat "$root/usr/share/doc/kemi/changelog.gz" | head -1)" == "kemi ($version) "* ]] ||
    fail "the changelog's last entry is not for version $version"

kemi=$root/usr/games/kemi
out=$("$kemi" --version) || fail "kemi --version failed"
[ "$(head -1 <<<"$out")" = "kemi $version" ] || fail "kemi --version: $out"
grep -q '^License MIT' <<<"$out" || fail "kemi --version names no licence: $out"
out=$("$kemi" --charts P1) || fail "kemi --charts P1 failed"
[[ "$out" == "P1   Phaser 1"* ]] || fail "kemi --charts P1: $out"

manual=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$root/usr/share/man/man6/kemi.6.gz" 2>"$deb_build/man-warnings") ||
    fail "man -l failed"
[ -s "$deb_build/man-warnings" ] && fail "man -l warns: $(cat "$deb_build/man-warnings")"
for section in NAME SYNOPSIS OPTIONS KEYS FILES "EXIT STATUS" COPYRIGHT; do
    grep -qx "$section" <<<"$manual" || fail "the manual page shows no $section"
done

lintian --fail-on error "$deb" >"$deb_build/lintian" 2>&1 || fail "lintian: $(cat "$deb_build/lintian")"

assert_finds_its_help "$kemi" "$root/usr/share/games/kemi/KEMIHELP.PDC"
assert_serves_its_table "$kemi" "$root/usr/share/games/kemi/site"
pass
