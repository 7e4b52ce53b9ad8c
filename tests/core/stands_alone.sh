#!/usr/bin/env bash
# The core (everything under src/ but terminal/, table/, web/ and main.cpp) touches
# no platform: it includes neither the terminal nor curses nor Emscripten,
# and reads no environment, no /proc and no absolute path. What it needs of
# the platform, a front end hands it. Each line found is a failure.
#
#     bash tests/core/stands_alone.sh SRC_DIR
set -euo pipefail
src=$(cd "${1:?usage: stands_alone.sh SRC_DIR}" && pwd)

core=$(find "$src" -name '*.cpp' -o -name '*.h' | grep -v -e "^$src/terminal/" -e "^$src/table/" -e "^$src/web/" -e "^$src/main.cpp$" | sort)
[ -n "$core" ] || { echo "no core sources under $src" >&2; exit 1; }

patterns=(
  '#include *[<"](terminal|web)/'
  '#include *[<"](n?curses|ncursesw/|emscripten)'
  '\b(std::)?(getenv|secure_getenv|setenv|putenv)\b'
  '\benviron\b'
  '"/proc'
  'read_symlink'
  'KEMI_DATADIR'
)
found=0
for pattern in "${patterns[@]}"; do
  # Comments say what the code does, and may name these.
  if hits=$(grep -nE "$pattern" $core | grep -vE '^[^:]+:[0-9]+: *//'); then
    echo "$hits"
    found=1
  fi
done
if [ $found -ne 0 ]; then
  echo "the core must not reach the platform (lines above)" >&2
  exit 1
fi
echo "core stands alone: $(echo "$core" | wc -l) files"
