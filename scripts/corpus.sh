#!/usr/bin/env bash
# Lays out the real-code corpus used by the benchmark: the binutils 2.40
# source tarball that Debian's package binutils-source installs under
# /usr/src/binutils, extracted outside the repository's history into
# $KW_CORPUS (default build/corpus). Prints the paths of its binutils/ and
# zlib/ directories, one a line.
#
# Only the directories the analysis reads are extracted: binutils/, zlib/,
# include/ and bfd/, and the assembler sources of the assembler analyzer's
# tests: zlib's MASM files (zlib/contrib/masmx86, masmx64) and the Intel
# IA64 test sources of gas and ld (gas/testsuite/gas/ia64, ld/testsuite/ld-ia64). binutils needs two headers its configure step would
# write; a small stand-in for each goes into config/:
#   config.h  - the HAVE_* answers of a Debian x86-64 system that the
#               sources test (sysdep.h, bucomm.h), nothing more;
#   bfd.h     - bfd/bfd-in2.h with configure's substitutions for a 64-bit
#               host (the way bfd's own build makes it);
#   bfdver.h  - bfd/version.h with the release's version number.
# The generated sysroff.h/sysroff.c of two coff tools are not made; those
# includes stay unresolved.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
corpus=${KW_CORPUS:-$here/build/corpus}
tarball=/usr/src/binutils/binutils-2.40.tar.xz

if [ ! -f "$tarball" ]; then
  KW_INSTALL_BENCH=1 bash "$here/scripts/install-deps.sh" >&2
fi
[ -f "$tarball" ] || { echo "corpus.sh: $tarball not found" >&2; exit 1; }

root=$corpus/binutils-2.40
if [ ! -f "$root/.extracted" ]; then
  mkdir -p "$corpus"
  rm -rf "$root"
  tar -xJf "$tarball" -C "$corpus" binutils-2.40/binutils binutils-2.40/zlib \
    binutils-2.40/include binutils-2.40/bfd
  touch "$root/.extracted"
fi
if [ ! -f "$root/.extracted-asm" ]; then
  tar -xJf "$tarball" -C "$corpus" binutils-2.40/gas/testsuite/gas/ia64 binutils-2.40/ld/testsuite/ld-ia64
  touch "$root/.extracted-asm"
fi

config=$root/config
if [ ! -f "$config/bfd.h" ]; then
  mkdir -p "$config"
  cat >"$config/config.h" <<'EOF'
/* Answers of configure on Debian x86-64 that the binutils sources test. */
#define HAVE_DECL_STPCPY 1
#define HAVE_DECL_ENVIRON 0
#define HAVE_DECL_GETC_UNLOCKED 1
#define HAVE_DECL_ASPRINTF 1
#define HAVE_DECL_VASPRINTF 1
#define HAVE_DECL_STRNLEN 1
#define HAVE_FCNTL_H 1
#define HAVE_FSEEKO 1
#define HAVE_GETC_UNLOCKED 1
#define HAVE_INTTYPES_H 1
#define HAVE_LIMITS_H 1
#define HAVE_LC_MESSAGES 1
#define HAVE_LOCALE_H 1
#define HAVE_MBSTATE_T 1
#define HAVE_MKSTEMP 1
#define HAVE_MKDTEMP 1
#define HAVE_STDINT_H 1
#define HAVE_STRUCT_STAT_ST_ATIM_TV_NSEC 1
#define HAVE_STDLIB_H 1
#define HAVE_STRING_H 1
#define HAVE_SYS_FILE_H 1
#define HAVE_SYS_PARAM_H 1
#define HAVE_SYS_STAT_H 1
#define HAVE_SYS_TYPES_H 1
#define HAVE_SYS_WAIT_H 1
#define HAVE_UNISTD_H 1
#define HAVE_UTIMENSAT 1
#define HAVE_UTIMES 1
#define HAVE_WCHAR_H 1
#define HAVE_ICONV 1
#define HAVE_MMAP 1
#define HAVE_ZSTD 0
#define HAVE_LIBDEBUGINFOD 0
#define DEFAULT_AR_DETERMINISTIC 1
#define TARGET "x86_64-pc-linux-gnu"
#define PACKAGE "binutils"
#define LOCALEDIR "/usr/share/locale"
#define STDC_HEADERS 1
#define _GNU_SOURCE 1
EOF
  sed -e 's/@wordsize@/64/' -e 's/@bfd_default_target_size@/64/' \
    -e 's/@bfd_file_ptr@/int64_t/' -e 's/@bfd_ufile_ptr@/uint64_t/' \
    -e 's/@supports_plugins@/1/' "$root/bfd/bfd-in2.h" >"$config/bfd.h"
  sed -e 's/@bfd_version@/240000000/' -e 's/@bfd_version_string@/"2.40"/' \
    -e 's/@bfd_version_package@/"(GNU Binutils) "/' -e 's/@report_bugs_to@/""/' \
    "$root/bfd/version.h" >"$config/bfdver.h"
fi

echo "$root/binutils"
echo "$root/zlib"
