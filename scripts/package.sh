#!/usr/bin/env bash
# Installs what is missing, builds the release preset and makes the Debian package of it:
# build/release/tarvinex_<version>_<architecture>.deb. Then runs lintian on it, which reports
# no error or warning that the package's overrides do not explain.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
(cd build/release && cpack -G DEB)

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/release/CMakeCache.txt)
deb=build/release/tarvinex_${version}_$(dpkg --print-architecture).deb
lintian --fail-on error,warning "$deb"
echo "$deb"
