#!/usr/bin/env bash
# drag-matches-output.sh BUILD_DIR SOURCE_DIR FIND_TOOL OUTPUT_DIR
#
# Installs the build into a scratch prefix, starts the installed oskelt on the
# example scene on a virtual X display with Qt's real X11 platform, drags 30
# pixels to the right in the view with xdotool, and checks that the window then
# shows exactly the picture that `oskelt --output --turn 30,0` draws. Closes it
# through File > Exit and expects exit status 0. Exits 77 (skipped) when
# xvfb-run or xdotool is missing; scripts/install-deps installs both.
set -euo pipefail

if [ "${1:-}" = "--on-display" ]; then
  shift
  oskelt=$1 scene=$2 find=$3 work=$4 out=$5

  "$oskelt" "$scene" 2>"$work/oskelt.stderr" &
  pid=$!
  fail() {
    echo "FAILED: $*" >&2
    kill "$pid" 2>>"$work/quiet.log" || true
    wait "$pid" 2>>"$work/quiet.log" || true
    cat "$work/oskelt.stderr" >&2
    exit 1
  }

  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^three-spheres\.txt - Oskelt$' |
    head -n 1) || fail "the window did not appear"

  # Where the view shows the picture: its first paint is the unturned scene.
  read -r x y < <("$find" "$work/start.png" --timeout 10 --save "$out/e2e-start-screen.png") ||
    fail "the scene is not on the screen (see $out/e2e-start-screen.png)"
  cx=$((x + 320))
  cy=$((y + 240))

  xdotool mousemove --sync "$cx" "$cy"
  xdotool mousedown 1
  xdotool mousemove --sync "$((cx + 30))" "$cy"
  xdotool mouseup 1

  "$find" "$work/turned.png" --at "$x,$y" --timeout 10 --save "$out/e2e-turned-screen.png" \
    >"$work/turned-at" || {
    cp "$work/turned.png" "$out/e2e-turned-expected.png"
    fail "after the drag the view does not show the turned scene at $x,$y" \
      "(see $out/e2e-turned-screen.png and $out/e2e-turned-expected.png)"
  }

  # File > Exit from the keyboard: the menu's mnemonics.
  timeout 10 xdotool windowfocus --sync "$window" || fail "the window cannot take the keyboard focus"
  xdotool key alt+f
  sleep 0.2
  xdotool key x
  for _ in $(seq 100); do
    kill -0 "$pid" 2>>"$work/quiet.log" || break
    sleep 0.1
  done
  kill -0 "$pid" 2>>"$work/quiet.log" && fail "File > Exit did not end the program"
  status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || { cat "$work/oskelt.stderr" >&2; echo "FAILED: exit status $status" >&2; exit 1; }
  echo "the dragged view matches --output --turn 30,0 at $x,$y"
  exit 0
fi

build=$1 source=$2 find=$3 out=$4
for tool in xvfb-run xdotool; do
  if [ -z "$(command -v "$tool")" ]; then
    echo "SKIPPED: $tool is missing (scripts/install-deps installs it)"
    exit 77
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log"
oskelt=$work/prefix/bin/oskelt
for f in share/applications/oskelt.desktop share/icons/hicolor/256x256/apps/oskelt.png; do
  [ -f "$work/prefix/$f" ] || { echo "FAILED: the install has no $f" >&2; exit 1; }
done

scene=$source/examples/three-spheres.txt
"$oskelt" --output "$work/start.png" "$scene"
"$oskelt" --output "$work/turned.png" --turn 30,0 "$scene"

# The user's settings stay untouched, and one pixel of the picture is one
# pixel of the screen.
export XDG_CONFIG_HOME=$work/config
export QT_QPA_PLATFORM=xcb QT_ENABLE_HIGHDPI_SCALING=0 QT_SCALE_FACTOR=1
unset WAYLAND_DISPLAY
# In the sanitized run: what the X11 libraries do that the sanitizer misreads.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}suppressions=$source/tests/app/e2e/x11.asan.supp"
xvfb-run -a -e "$work/xvfb.log" -s "-screen 0 1280x1024x24" "$0" --on-display "$oskelt" "$scene" "$find" "$work" "$out"
