#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tarvinex need, when missing.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    clang libclang-rt-14-dev
    qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-webengine-dev qt6-svg-dev libgl-dev libxcb1-dev
    xvfb xauth fonts-liberation2 fonts-dejavu-core
    xdotool python3-xlib
    dbus-daemon at-spi2-core gir1.2-atspi-2.0 python3-gi
    chromium chromium-driver python3-selenium
    firefox-esr webkit2gtk-driver
    nodejs
    desktop-file-utils appstream
    libgumbo-dev libdtl-dev
    help2man bash-completion
    libxml2-utils
    dpkg-dev file lintian
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

# The browser tests install their drivers with npm (into the build tree). Some builds of nodejs
# bring npm along; with Debian's it is a package of its own.
if ! command -v npm >/dev/null 2>&1; then
    missing+=(npm)
fi

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
