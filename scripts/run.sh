#!/usr/bin/env bash
# Builds, installs into ./install and starts the programs.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "No program can be started yet: the translation server and the workbench are being built." >&2
exit 1
