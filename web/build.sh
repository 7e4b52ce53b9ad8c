#!/usr/bin/env bash
# Builds the web site into the folder given (build-web): the program with
# Emscripten, then the page around it. The build's own tree (CMake's files,
# the objects, a cache of compiled libraries) lives in a folder of its own
# (build-web-tree beside the site), so that the site folder holds the files
# to serve alone and can be copied to a host as it is.
# Usage: web/build.sh [SITE [JOBS [TREE]]]
set -euo pipefail
cd "$(dirname "$0")/.."
site=$(realpath -m "${1:-build-web}")
jobs=${2:-2}
tree=$(realpath -m "${3:-$site-tree}")

for tool in em++ emcmake node; do
  command -v "$tool" >/dev/null || { echo "web/build.sh: needs $tool (apt-get install emscripten nodejs)" >&2; exit 1; }
done

# Emscripten's own scripts find their node modules here on Debian.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# The system's compiled libraries serve when it has them (Debian's package
# ships them, in a cache that no build may change); otherwise the libraries
# are built once into a cache of our own inside the build folder.
system_cache=$(em-config CACHE 2>/dev/null || true)
if [ -z "$system_cache" ] || [ ! -f "$system_cache/sysroot_install.stamp" ]; then
  export EM_CACHE="$tree/.emcache"
  export EM_FROZEN_CACHE=
fi

# A site folder from before the tree had its own: its tree goes.
rm -rf "$site/.cmake" "$site/.emcache"
mkdir -p "$site" "$tree"
if [ ! -f "$tree/CMakeCache.txt" ]; then
  emcmake cmake -S web -B "$tree" -DCMAKE_BUILD_TYPE=Release -DKEMI_SITE_DIR="$site" >/dev/null
fi
cmake --build "$tree" -j "$jobs"
