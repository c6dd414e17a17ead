#!/usr/bin/env bash
# Installs every Debian package the project needs, once. Safe to run again:
# it only calls apt-get when a package is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev
  clang libclang-rt-dev
  zlib1g-dev
  # Diagram images: gd with PNG, JPEG and FreeType text, and the DejaVu
  # TrueType fonts that stand for the Windows fonts the views name.
  libgd-dev libpng-dev libjpeg-dev libfreetype-dev fonts-dejavu-core
  libperl-dev
  # Script-defined graphs laid out by graphviz's dot (libgvc, libcgraph).
  libgraphviz-dev graphviz
  nodejs
  chromium
  byacc
  # The GUI (src/gui, pressmark_c) and its tests, which run real windows on a
  # virtual display (xvfb-run) and can take screenshots (import).
  libwxgtk3.2-dev xvfb xauth x11-utils imagemagick
  # The IA64 cross-assembler and nm: the symbol tables the assembler
  # analyzer's real-code test compares with.
  binutils-ia64-linux-gnu
)

# Large packages only the benchmark and the real-code corpus need
# (bench/bench.sh, scripts/corpus.sh): installed when KW_INSTALL_BENCH=1.
if [ "${KW_INSTALL_BENCH:-0}" = 1 ]; then
  PACKAGES+=(binutils-source doxygen global universal-ctags time strace)
  # The Ada benchmarks (bench/ada-*.sh, scripts/ada-corpus.sh): the gnat
  # compiler with its run-time sources and .ali files, and the Ada library
  # packages that ship their sources.
  PACKAGES+=(gnat libflorist2022-dev libxmlada-sax12-dev libaunit22-dev libahven11-dev
    libadasockets12-dev libadacgi6-dev)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
