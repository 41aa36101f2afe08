#!/usr/bin/env bash
# Renders every window with the sample fixtures (the window tests save them under
# build-test/screenshots/) and copies the pictures into docs/screenshots/, which the README shows.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/test.sh --quick
mkdir -p docs/screenshots
cp build-test/screenshots/*.png docs/screenshots/
ls docs/screenshots/
