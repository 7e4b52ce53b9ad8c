# Every option that kemi --help lists is in its usage line, the README's
# table of options, the manual page's OPTIONS, the help file's page on
# starting kemi and the bash completion (made from the same table of options
# as --help, beside the built program); the completion offers the codes of
# exactly the charts that kemi --charts prints.
#
#     bash test_documented_options.sh SOURCE_DIR BUILD_DIR KEMI
source "$(dirname "$0")/lib.sh"
source_dir=$1
build_dir=$2
kemi=$3

help_text=$("$kemi" --help) || fail "kemi --help failed"
usage=$(head -1 <<<"$help_text")
mapfile -t options < <(sed -n 's/^  \(C\|--[a-z0-9-]*\)\( .*\)\{0,1\}$/\1/p' <<<"$help_text")
[ ${#options[@]} -ge 5 ] || fail "kemi --help lists no options: $help_text"

manual=$(MANWIDTH=80 LC_ALL=C man -l "$source_dir/kemi.6" | sed -n '/^OPTIONS$/,/^[A-Z]/p')

# What the completion offers for the words of a command line (the last one
# being completed).
completions() {
    # shellcheck disable=SC1091
    source "$build_dir/kemi.bash-completion"
    COMP_WORDS=(kemi "$@")
    COMP_CWORD=$#
    _kemi
    printf '%s\n' "${COMPREPLY[@]}"
}
offered=$(completions --)

for option in "${options[@]}"; do
    [[ "$usage" == *"[$option"[]\ ]* ]] || fail "the usage line lacks $option: $usage"
    grep -qF -- "| \`$option" "$source_dir/README.md" || fail "the README's options lack $option"
    grep -qE -- "^ {7}$option( |$)" <<<"$manual" || fail "the manual page's OPTIONS lack $option"
    grep -qaF -- "kemi $option" "$source_dir/data/KEMIHELP.PDC" || fail "the help file lacks kemi $option"
    case $option in
    C) [ "$(completions '')" = C ] || fail "the completion does not offer C" ;;
    *) grep -qx -- "$option" <<<"$offered" || fail "the completion does not offer $option" ;;
    esac
done

charts=$("$kemi" --charts | sed -n 's/^\([A-Z0-9]\{1,3\}\) .*/\1/p' | sort)
[ -n "$charts" ] || fail "kemi --charts printed no chart"
[ "$(completions --charts '' | sort)" = "$charts" ] ||
    fail "the completion's codes after --charts are not those of the charts: $(echo $charts)"
[ "$(completions --charts pt | tr '\n' ' ')" = "PT PT5 PT6 PT7 PT8 PTP " ] ||
    fail "the completion does not complete a code typed in lower case"

echo "ok: $TEST_NAME"
