#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run.
# Idempotent: prints nothing and installs nothing when all is present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  clang libclang-rt-14-dev clang-format lld
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  bison
  qt6-base-dev qt6-base-dev-tools libqt6dbus6 libqt6network6 libqt6printsupport6
  qt6-translations-l10n
  dbus dbus-bin dbus-daemon
  libdbus-1-dev
  xvfb xauth
  xdotool
  fonts-nanum
  libhunspell-dev hunspell-ko
  chromium xdg-utils
  hunspell-en-us
  wordnet-base
  scowl
  apertium apertium-eng-spa
  poppler-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q >/dev/null
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
