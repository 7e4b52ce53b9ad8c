#!/usr/bin/env bash
# The front ends know where the program is from the view of its frames,
# never from its glyphs: no text that a page of the core shows (its string
# literals of ten characters or more), no copy of the key table's codes and
# no copy of the palette stands in the web front end (src/web/ and the page
# in web/). Each line found is a failure.
#
#     bash tests/core/front_ends_read_views.sh SOURCE_DIR
set -euo pipefail
root=$(cd "${1:?usage: front_ends_read_views.sh SOURCE_DIR}" && pwd)

pages=$(find "$root/src/pages" "$root/src/pagedisp" "$root/src/msgbox" "$root/src/shell" -name '*.cpp' -o -name '*.h')
front=$(find "$root/src/web" "$root/web" -maxdepth 1 \( -name '*.cpp' -o -name '*.h' -o -name '*.js' -o -name '*.mjs' -o -name '*.html' \))

# The core's screen texts: string literals outside #include lines, without
# their quotes and escapes, that hold a capital letter or a mark (names such
# as "next movement" and sets of characters such as "1234567890 " are no
# screen's text).
texts=$(grep -hv '^ *#' $pages | grep -oE '"([^"\\]|\\.){10,}"' | sed -e 's/^"//' -e 's/"$//' | grep -v '\\' |
  grep -E '[A-Z]|[^a-z0-9 ]' | sort -u)
[ -n "$texts" ] || { echo "no screen texts found under $root/src" >&2; exit 1; }

found=0
while IFS= read -r text; do
  if hits=$(grep -nF -- "$text" $front); then
    echo "a front end reads the screen's text \"$text\":"
    echo "$hits"
    found=1
  fi
done <<<"$texts"

# The key table's codes written out again (a list of the asking keys), and
# the palette's colours.
if hits=$(grep -nE '\b68, *73, *87\b|\b210, *211\b' $front); then
  echo "a front end copies the key table's codes:"; echo "$hits"; found=1
fi
if hits=$(grep -niE "0000aa|aa5500|5555ff|55ffff" $front); then
  echo "a front end copies the palette:"; echo "$hits"; found=1
fi

if [ $found -ne 0 ]; then
  echo "the front ends must read the view and be handed the palette (lines above)" >&2
  exit 1
fi
echo "front ends read views: $(echo "$texts" | wc -l) screen texts, none in $(echo "$front" | wc -w) files"
