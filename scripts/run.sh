#!/usr/bin/env bash
# Installs what is missing, builds the release program with the synthetic
# ROM sets (build/release/synthetic) and runs it with the given arguments (a
# game's short name and options, or a front-end command).
set -eu
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh release
if [ ! -d build/release/synthetic ]; then
  echo "run.sh: the synthetic ROM sets were not built (m68k-linux-gnu binutils and z80asm come from scripts/deps.sh)" >&2
fi
exec build/release/vorn "$@"
