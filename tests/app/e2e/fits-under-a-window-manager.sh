#!/usr/bin/env bash
# fits-under-a-window-manager.sh HIGH_DENSITY_TESTS
#
# The window that fits its picture, on Qt's real X11 platform with a window
# manager (openbox) on a virtual display, at fractional device pixel ratios
# (QT_SCALE_FACTOR): there Qt gives the window size increments of round(ratio)
# device pixels, which the window manager keeps the window's size to, and
# only a window that allows for them shows the picture without scroll bars.
# Runs the fitting tests of HIGH_DENSITY_TESTS at each ratio. Exits 77
# (skipped) when xvfb-run or openbox is missing; scripts/install-deps
# installs both.
set -euo pipefail

if [ "${1:-}" = "--on-display" ]; then
  shift
  tests=$1 ratio=$2 work=$3
  openbox >"$work/openbox-$ratio.log" 2>&1 &
  wm=$!
  trap 'kill "$wm" 2>>"$work/quiet.log" || true' EXIT
  # The manager owns the display once it names itself on the root window.
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>>"$work/quiet.log" | grep -q 'window id' && break
    sleep 0.1
  done
  QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$ratio "$tests" --screen-ratio="$ratio" \
    --gtest_filter='Sizes/HighDensityScene.TheWindowFitsItsPictureWithoutScrollBars/*'
  exit
fi

tests=$1
for tool in xvfb-run openbox xprop; do
  if [ -z "$(command -v "$tool")" ]; then
    echo "SKIPPED: $tool is missing (scripts/install-deps installs it)"
    exit 77
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset WAYLAND_DISPLAY
export QT_ENABLE_HIGHDPI_SCALING=1
# In the sanitized run: what the X11 libraries do that the sanitizer misreads.
source_dir=$(cd "$(dirname "$0")" && pwd)
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}suppressions=$source_dir/x11.asan.supp"
for ratio in 1.25 1.5 1.75 2; do
  echo "at a device pixel ratio of $ratio:"
  xvfb-run -a -e "$work/xvfb.log" -s "-screen 0 2560x1600x24" "$0" --on-display "$tests" "$ratio" "$work"
done
