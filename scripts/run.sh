#!/usr/bin/env bash
# Installs what is missing, builds the release program and runs it with the
# given arguments (a game's short name and options, or a front-end command).
set -eu
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh release
exec build/release/vorn "$@"
