# scripts/install-deps against fake package tools on the PATH: silent when
# every package is there; with one missing it installs it as root, through
# sudo when that needs no password, and otherwise stops with the command to
# run. Nothing is ever really installed.
#
#     bash test_install_deps.sh SOURCE_DIR [BUILD_DIR KEMI]
set -u
script=$1/scripts/install-deps
work=$(mktemp -d "${TMPDIR:-/tmp}/kemi-deps.XXXXXX")
trap 'rm -rf "$work"' EXIT
bin=$work/bin
log=$work/log

fail() {
    echo "FAIL: test_install_deps: $*" >&2
    echo "---- calls ----" >&2
    cat "$log" >&2 2>/dev/null
    exit 1
}

# The PATH holds only these fakes and env, so no real sudo or apt-get can be
# reached. Each fake logs its call; FAKE_* settings steer them.
mkdir -p "$bin"
ln -s "$(type -P env)" "$bin/env"
ln -s "$(type -P true)" "$bin/true"
fake() {
    printf '#!%s\n%s\n' "$BASH" "$2" >"$bin/$1"
    chmod +x "$bin/$1"
}
# Reports every package asked for as installed, except those in FAKE_MISSING.
fake dpkg-query '
status=0
for arg; do
    case "$arg" in -*) continue ;; esac
    case " $FAKE_MISSING " in
    *" $arg "*) echo "dpkg-query: no packages found matching $arg" >&2; status=1 ;;
    *) echo "$arg installed" ;;
    esac
done
exit $status'
fake id '[ "$1" = -u ] && echo "$FAKE_UID"'
fake apt-get 'echo "apt-get $*" >>"$FAKE_LOG"; exit "${FAKE_APT_STATUS:-0}"'
fake sudo '
echo "sudo $*" >>"$FAKE_LOG"
if [ "$FAKE_SUDO" = password ]; then echo "sudo: a password is required" >&2; exit 1; fi
[ "$1" = -n ] && shift
exec "$@"'
# Says the version FAKE_NODE gives (Debian 12's by default).
fake node '[ "$1" = --version ] && echo "${FAKE_NODE:-v18.20.4}"'
fake npm ':'

# mode|missing packages|uid|sudo (none, works, password)|apt-get's status|
#   expected status|expected calls (";" between)|expected on stderr|node's
#   version (empty: Debian 12's)
install='install -y -q --no-install-recommends'
via_sudo='sudo -n env DEBIAN_FRONTEND=noninteractive apt-get'
cases=(
    "test||0|none|0|0||"
    "run|libgtest-dev emscripten|1000|none|0|0||"
    "test|tmux|0|none|0|0|apt-get update -q;apt-get $install tmux|installing tmux"
    "run|libncurses-dev libasound2-dev|1000|works|0|0|sudo -n true;$via_sudo update -q;apt-get update -q;$via_sudo $install libncurses-dev libasound2-dev;apt-get $install libncurses-dev libasound2-dev|"
    "deb|file|0|none|0|0|apt-get update -q;apt-get $install file|"
    "test|tmux|1000|password|0|1|sudo -n true|install them with:  sudo apt-get update && sudo apt-get $install tmux"
    "test|lintian tmux|1000|none|0|1||install them with:  su -c 'apt-get update && apt-get $install tmux lintian'"
    # The fake apt-get brings no node, so the check after it finds none.
    "test|(node)|0|none|0|1|apt-get update -q;apt-get $install nodejs|need node 18 or newer"
    "run|make|0|none|100|1|apt-get update -q|apt-get could not install make"
    "||0|none|0|2||usage: scripts/install-deps"
    "all||0|none|0|2||usage: scripts/install-deps"
    "test||0|none|0|1||need node 18 or newer|v16.20.2"
    "web||0|none|0|1||Debian 12's own nodejs|v12.22.9"
    "test||0|none|0|0|||v22.1.0"
    "run||0|none|0|0|||v16.20.2"
    "test|tmux|0|none|0|1|apt-get update -q;apt-get $install tmux|need node 18 or newer|v16.20.2"
)

for c in "${cases[@]}"; do
    IFS='|' read -r mode missing uid sudo apt_status status calls message node <<<"$c"
    rm -f "$log"
    [ "$sudo" = none ] && mv "$bin/sudo" "$work/sudo"
    if [ "$missing" = "(node)" ]; then
        mv "$bin/node" "$work/node"
        missing=
    fi
    # shellcheck disable=SC2086
    PATH=$bin FAKE_NODE=$node FAKE_MISSING=$missing FAKE_UID=$uid FAKE_SUDO=$sudo FAKE_LOG=$log \
        FAKE_APT_STATUS=$apt_status "$BASH" "$script" $mode >"$work/out" 2>"$work/err"
    got=$?
    [ -f "$work/sudo" ] && mv "$work/sudo" "$bin/sudo"
    [ -f "$work/node" ] && mv "$work/node" "$bin/node"
    what="install-deps ${mode:-(no mode)} with \"$missing\" missing, uid $uid, sudo $sudo, node ${node:-v18.20.4}"
    [ "$got" = "$status" ] || fail "$what: status $got, expected $status; stderr: $(cat "$work/err")"
    [ -s "$work/out" ] && fail "$what wrote to stdout: $(cat "$work/out")"
    [ "$(cat "$log" 2>/dev/null)" = "$(printf '%s' "$calls" | tr ';' '\n')" ] ||
        fail "$what: the calls are not: $calls"
    if [ -n "$message" ]; then
        grep -qF -- "$message" "$work/err" || fail "$what: no \"$message\" in: $(cat "$work/err")"
    elif [ -z "$calls" ] && [ -s "$work/err" ]; then
        fail "$what is not silent: $(cat "$work/err")"
    fi
done

echo "ok: test_install_deps"
