#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev

if [ -x build/dev/bin/tarvinex ]; then
    if [ "$(id -u)" -eq 0 ]; then
        export QTWEBENGINE_DISABLE_SANDBOX=1 # the browser's sandbox refuses to run as root
    fi
    exec build/dev/bin/tarvinex "$@"
else
    exec build/dev/bin/tarvinex-cli --help
fi
