# cmake --install with a prefix puts the program, its full screen's module,
# the table's server, its help file, its manual page and the rest under the
# prefix (and the web site, where make web built one); moved elsewhere, the
# installed program still loads its full screen, finds its help file and
# hosts the table with its site.
#
#     bash test_install.sh SOURCE_DIR BUILD_DIR [KEMI]
source "$(dirname "$0")/lib.sh"
build=$2
scratch=$build/install-test
rm -rf "$scratch"
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null || fail "cmake --install failed"

for file in bin/kemi lib/kemi/kemi-screen.so lib/kemi/kemi-table.so share/kemi/KEMIHELP.PDC share/man/man6/kemi.6 \
    share/doc/kemi/LICENSE share/doc/kemi/charts-sample.txt share/applications/kemi.desktop \
    share/bash-completion/completions/kemi; do
    [ -f "$scratch/prefix/$file" ] || fail "not installed: $file"
done
cmp -s "$1/data/KEMIHELP.PDC" "$scratch/prefix/share/kemi/KEMIHELP.PDC" || fail "the help file changed on the way"

mv "$scratch/prefix" "$scratch/moved"
assert_finds_its_help "$scratch/moved/bin/kemi" "$scratch/moved/share/kemi/KEMIHELP.PDC"
if [ -f "$scratch/moved/share/kemi/site/follow.html" ]; then
    assert_serves_its_table "$scratch/moved/bin/kemi" "$scratch/moved/share/kemi/site"
fi
rm -rf "$scratch"
pass
