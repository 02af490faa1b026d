#!/usr/bin/env bash
# Sets up, builds and starts the program. Arguments go to the program; a photo's
# name is taken from the folder the script was started in.
set -euo pipefail
args=()
for argument in "$@"; do
  if [[ $argument == -* ]]; then args+=("$argument"); else args+=("$(realpath -m -- "$argument")"); fi
done
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
exec build/app/ZelkorPictavo "${args[@]}"
