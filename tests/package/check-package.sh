#!/usr/bin/env bash
# check-package.sh BUILD-DIR SOURCE-DIR VERSION: packs the build as Debian's
# package with CPack and checks the package as a packager would: its name and
# control fields, the library dependencies, the files, lintian (no error and no
# warning), the desktop entry (desktop-file-validate), the AppStream metadata
# (appstreamcli validate, without the network), the MIME type of the scene
# files (update-mime-database in a folder of its own), the thumbnailer entry,
# the manual page (man --warnings) and that the packed program runs and draws
# a thumbnail of a packed example. Skips (77) without dpkg-dev, file (both for
# CPack), lintian, appstream, shared-mime-info, desktop-file-utils or man-db.
set -euo pipefail
build=$1 source=$2 version=$3
for tool in dpkg-shlibdeps file lintian appstreamcli update-mime-database desktop-file-validate man; do
  if [ -z "$(command -v "$tool")" ]; then
    echo "SKIPPED: $tool is missing (scripts/install-deps installs it)"
    exit 77
  fi
done
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack -G DEB"; }
deb=$work/out/oskelt_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack made: $(ls "$work/out")"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = oskelt ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
depends=$(field Depends)
for lib in libc6 libstdc++6 libpng16-16 libjpeg62-turbo libqt6core6 libqt6gui6 libqt6widgets6; do
  [[ ", $depends," == *", $lib ("* ]] || fail "Depends has no versioned $lib: $depends"
done
# SVG pictures are written by our own writer: Qt's SVG module is not needed.
[[ "$depends" != *libqt6svg* ]] || fail "Depends names Qt's SVG module: $depends"

dpkg-deb --extract "$deb" "$work/root"
for file in usr/bin/oskelt usr/libexec/oskelt/oskelt-window usr/share/applications/oskelt.desktop usr/share/man/man1/oskelt.1.gz \
  usr/share/doc/oskelt/copyright usr/share/doc/oskelt/changelog.gz \
  usr/share/doc/oskelt/examples/three-spheres.oskelt usr/share/mime/packages/oskelt.xml \
  usr/share/thumbnailers/oskelt.thumbnailer usr/share/metainfo/org.example.oskelt.metainfo.xml \
  usr/share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,256x256}/apps/oskelt.png; do
  [ -f "$work/root/$file" ] || fail "the package has no /$file"
done
if dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -Eq 'preinst|postinst|prerm|postrm'; then
  fail "the package has maintainer scripts"
fi

# Errors and warnings only; lintian's notes (I:) and its word on running as
# root are no fault of the package.
lint=$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v 'running with root privileges' || true)
if grep -Eq '^[EW]:' <<<"$lint"; then
  fail "lintian: $lint"
fi

desktop-file-validate "$work/root/usr/share/applications/oskelt.desktop" ||
  fail "desktop-file-validate"
grep -qx 'MimeType=application/x-oskelt-scene;' "$work/root/usr/share/applications/oskelt.desktop" ||
  fail "the desktop entry opens no scene files"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/org.example.oskelt.metainfo.xml" \
  >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log" >&2; fail "appstreamcli validate"; }

# The MIME database that the package's type makes, in a folder of its own.
mkdir -p "$work/mime/packages"
cp "$work/root/usr/share/mime/packages/oskelt.xml" "$work/mime/packages/"
update-mime-database "$work/mime" >"$work/mime.log" 2>&1 ||
  { cat "$work/mime.log" >&2; fail "update-mime-database"; }
grep -qx 'application/x-oskelt-scene:\*\.oskelt' "$work/mime/globs" ||
  fail "the MIME database has no *.oskelt: $(cat "$work/mime/globs")"
thumbnailer=$work/root/usr/share/thumbnailers/oskelt.thumbnailer
grep -qx 'Exec=oskelt --output %o --thumbnail %s %i' "$thumbnailer" &&
  grep -qx 'MimeType=application/x-oskelt-scene;' "$thumbnailer" ||
  fail "the thumbnailer entry: $(cat "$thumbnailer")"
cmp -s "$work/root/usr/share/applications/oskelt.desktop" "$source/app/oskelt.desktop" ||
  fail "the packed desktop entry is not app/oskelt.desktop"

warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$work/root/usr/share/man/man1/oskelt.1.gz" 2>&1 >"$work/man.txt") ||
  fail "man could not show the page: $warnings"
[ -z "$warnings" ] || fail "the manual page has warnings: $warnings"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS 'SCENE FILES' 'EXIT STATUS' FILES EXAMPLE; do
  grep -q "^$section\$" <(sed 's/.\x08//g' "$work/man.txt") || fail "the manual page has no $section"
done

[ "$("$work/root/usr/bin/oskelt" --version)" = "oskelt $version" ] || fail "the packed program does not run"
# As a file manager runs the thumbnailer on a packed example.
"$work/root/usr/bin/oskelt" --output "$work/thumbnail.png" --thumbnail 128 \
  "$work/root/usr/share/doc/oskelt/examples/three-spheres.oskelt" ||
  fail "the thumbnailer's command fails"
[ "$(file -b "$work/thumbnail.png" | cut -d, -f2)" = " 128 x 96" ] ||
  fail "the thumbnail is not 128 x 96: $(file -b "$work/thumbnail.png")"
echo "$(basename "$deb"): Depends: $depends"
