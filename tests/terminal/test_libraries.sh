# What a run loads: an answer without the screen neither curses and terminfo
# nor the sound library; the full screen its module with curses, and the
# sound library only once a sound plays (never with --quiet). A module that
# cannot be loaded stops the full screen with a message and status 70; the
# answers do without it.
source "$(dirname "$0")/lib.sh" "$@"

# The shared objects a process has mapped, one a line by file name.
mapped() { awk '$6 ~ /\.so/ { n = split($6, p, "/"); print p[n] }' "/proc/$1/maps" | sort -u; }

# The libraries an answer's run starts, one a line by file name.
answer_loads() {
    rm -f "$T_DIR"/ld.*
    LD_DEBUG=libs LD_DEBUG_OUTPUT="$T_DIR/ld" "$KEMI" "$@" >/dev/null 2>&1 || fail "kemi $* failed"
    grep -ho 'calling init: [^ ]*' "$T_DIR"/ld.* | sed 's|.*/||'
}
for answer in "--charts P1" "--fire|10 2P1 P2 4 DI|--seed|1" "--odds|6 10TR" "--dice 6"; do
    IFS='|' read -r -a words <<<"$answer"
    [ "${#words[@]}" -gt 1 ] || read -r -a words <<<"$answer"
    loaded=$(answer_loads "${words[@]}")
    grep -q '^libc\.so' <<<"$loaded" || fail "LD_DEBUG listed no libc for ${words[*]}: $loaded"
    for library in libncursesw libtinfo libasound kemi-screen; do
        grep -q "^$library" <<<"$loaded" && fail "kemi ${words[*]} loads $library: $(echo $loaded)"
    done
done

# Beside a copy of kemi, a file that is no module: it is the first place.
mkdir "$T_DIR/lonely"
cp "$KEMI" "$T_DIR/lonely/kemi"
echo "not a module" >"$T_DIR/lonely/kemi-screen.so"
"$T_DIR/lonely/kemi" C </dev/null >/dev/null 2>"$T_DIR/lonely.err"
status=$?
[ "$status" = 70 ] || fail "without its module kemi ended with $status: $(cat "$T_DIR/lonely.err")"
grep -q '^kemi: cannot load the full screen: .*kemi-screen.so' "$T_DIR/lonely.err" ||
    fail "without its module kemi says: $(cat "$T_DIR/lonely.err")"
[[ "$("$T_DIR/lonely/kemi" --charts P1)" == "P1   Phaser 1"* ]] || fail "an answer needs the module"

start_kemi --quiet C
wait_for_text "Enter new speeds, separated by spaces." 15
libraries=$(mapped "$(program_pid)")
for library in kemi-screen.so libncursesw.so libtinfo.so; do
    grep -q "^$library" <<<"$libraries" || fail "the full screen has not loaded $library: $(echo $libraries)"
done
grep -q '^libasound' <<<"$libraries" && fail "--quiet loaded the sound library"
send_keys C-c
assert_status 130

# Where the machine has the sound library: loaded for the title's fanfare,
# whether or not a device then opens.
if /sbin/ldconfig -p 2>/dev/null | grep -q 'libasound\.so\.2 '; then
    start_kemi C
    wait_for_text "Enter new speeds, separated by spaces." 15
    has_sound_library() { mapped "$(program_pid)" | grep -q '^libasound'; }
    wait_until 5 has_sound_library || fail "the fanfare has not loaded the sound library"
    send_keys C-c
    assert_status 130
fi
pass
