# cmake --install with a prefix puts the program, its full screen's module,
# its help file, its manual page and the rest under the prefix; moved
# elsewhere, the installed program still loads its full screen and finds its
# help file.
#
#     bash test_install.sh SOURCE_DIR BUILD_DIR [KEMI]
source "$(dirname "$0")/lib.sh"
build=$2
scratch=$build/install-test
rm -rf "$scratch"
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null || fail "cmake --install failed"

libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
for file in bin/kemi "$libdir/kemi/kemi-screen.so" share/kemi/KEMIHELP.PDC share/man/man6/kemi.6 share/doc/kemi/LICENSE \
    share/applications/kemi.desktop share/bash-completion/completions/kemi; do
    [ -f "$scratch/prefix/$file" ] || fail "not installed: $file"
done
cmp -s "$1/data/KEMIHELP.PDC" "$scratch/prefix/share/kemi/KEMIHELP.PDC" || fail "the help file changed on the way"

mv "$scratch/prefix" "$scratch/moved"
assert_finds_its_help "$scratch/moved/bin/kemi" "$scratch/moved/share/kemi/KEMIHELP.PDC"
rm -rf "$scratch"
pass
