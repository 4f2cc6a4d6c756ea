#!/usr/bin/env bash
# gallery-is-up-to-date.sh OSKELT SOURCE-DIR: draws the README's gallery again
# with scripts/gallery and the program built, and fails when it differs from
# docs/gallery.png: an example or the drawing changed, and `scripts/gallery`
# makes the picture anew. Skips (77) without python3.
set -euo pipefail
program=$1 source=$2
if [ -z "$(command -v python3)" ]; then
  echo "SKIPPED: python3 is missing (scripts/install-deps installs it)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$source/scripts/gallery" "$program" "$work/gallery.png"
if ! cmp -s "$work/gallery.png" "$source/docs/gallery.png"; then
  [ ! -f "$work/gallery.png" ] || cp "$work/gallery.png" "$PWD/gallery-actual.png"
  echo "FAILED: docs/gallery.png is not the picture of examples/*.oskelt; run scripts/gallery" \
    "(this run's picture: $PWD/gallery-actual.png)" >&2
  exit 1
fi
