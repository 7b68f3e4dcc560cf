#!/usr/bin/env bash
# Installs the built game into a scratch prefix and checks what a packager and a player
# get: the files in their places, valid desktop entry and metainfo, the man page listing
# the same options as --help, a game that runs from the installed data alone (moved to
# another place, with no path of the source tree inside it), a clear exit 1 when its data
# is gone, and a .deb that installs and runs the same way.
#   installed_tree_test.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build=$1 source=$2 version=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
unset HITCHHAUL_ASSETS
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$scratch/prefix" --strip >/dev/null
# A relocatable game: moved after installing, it still finds its data.
mv "$scratch/prefix" "$scratch/moved"
p=$scratch/moved
id=org.hitchhaul.hitchhaul
for f in bin/hitchhaul share/hitchhaul/missions.json share/hitchhaul/trucks.json \
         share/hitchhaul/lang/Chinese.json share/applications/$id.desktop \
         share/icons/hicolor/64x64/apps/$id.png share/icons/hicolor/128x128/apps/$id.png \
         share/icons/hicolor/256x256/apps/$id.png share/icons/hicolor/scalable/apps/$id.svg \
         share/metainfo/$id.metainfo.xml share/man/man6/hitchhaul.6; do
  [ -e "$p/$f" ] || fail "missing $f"
done
[ -z "$(find "$p/share/hitchhaul" -name '*.py')" ] || fail "build scripts were installed"
desktop-file-validate "$p/share/applications/$id.desktop"
appstreamcli validate --no-net --pedantic "$p/share/metainfo/$id.metainfo.xml" >/dev/null ||
  appstreamcli validate --no-net "$p/share/metainfo/$id.metainfo.xml"

# No path of the source or build tree is compiled into the program.
if grep -aq -e "$source/assets" -e "$build/share" "$p/bin/hitchhaul"; then fail "a build-time path is compiled in"; fi

[ "$("$p/bin/hitchhaul" --version)" = "hitchhaul $version" ] || fail "--version is not $version"
"$p/bin/hitchhaul" --help | grep -q "$version" || fail "--help does not name the version"

# The man page and --help list the same options.
help_opts=$("$p/bin/hitchhaul" --help | grep -oE '^ +--[a-z-]+' | tr -d ' ' | sort -u)
man_opts=$(grep -A1 '^\.TP' "$p/share/man/man6/hitchhaul.6" | grep -oE '^\.BI? \\-\\-[a-z\\-]+' |
           sed -E 's/^\.BI? //; s/\\//g' | sort -u)
[ "$help_opts" = "$man_opts" ] || { diff <(echo "$help_opts") <(echo "$man_opts") || true; fail "man page and --help differ"; }

out=$("$p/bin/hitchhaul" --headless --demo --data-dir "$scratch/data") || fail "installed demo failed"
grep -q "scene GamePlay" <<<"$out" || fail "installed demo printed no scene"

mv "$p/share/hitchhaul" "$scratch/gone"
set +e
msg=$("$p/bin/hitchhaul" --headless --demo --data-dir "$scratch/data" 2>&1)
rc=$?
set -e
[ $rc -eq 1 ] || fail "missing data: exit $rc, want 1"
grep -q "share/hitchhaul" <<<"$msg" || fail "missing data: message does not say where it looked: $msg"

# The Debian package.
(cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/pkg" >/dev/null)
deb=$(ls "$scratch"/pkg/hitchhaul_${version}_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
grep -q "libsdl2" <<<"$depends" || fail "Depends lacks SDL: $depends"
grep -q "fonts-" <<<"$depends" || fail "Depends lacks a CJK font: $depends"
dpkg -x "$deb" "$scratch/root"
"$scratch/root/usr/bin/hitchhaul" --headless --demo --data-dir "$scratch/data2" | grep -q "scene GamePlay" ||
  fail "the packaged game does not run"
echo "installed tree and package: ok ($(du -sh "$p" | cut -f1) installed, $(du -h "$deb" | cut -f1) package)"
