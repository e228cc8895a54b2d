#!/usr/bin/env bash
# Installs, from Debian's packages, what the machine does not have yet:
#   setup.sh program   what building and running Varnholt needs
#   setup.sh           that, and what its tests, the Windows build and the packages need
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libxcb1-dev fonts-dejavu-core
)
if [ "${1:-}" != program ]; then
  packages+=(
    libgtest-dev libbenchmark-dev
    clang-16 libclang-rt-16-dev
    xvfb xauth x11-utils openbox xdotool
    dbus at-spi2-core gir1.2-atspi-2.0 python3-gi
    desktop-file-utils appstream
    dpkg-dev file lintian
    g++-mingw-w64-x86-64-posix googletest wine64 fonts-wine nsis
    python3 chromium
  )
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# Root's rights only for the installation, and only when it is needed.
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "Missing: ${missing[*]}." >&2
    echo "Install them as root (su -c 'apt-get install ...'), or install sudo." >&2
    exit 1
  fi
  as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
  "${missing[@]}"
