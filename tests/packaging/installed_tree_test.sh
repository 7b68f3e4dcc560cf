#!/usr/bin/env bash
# Installs the built game into a scratch prefix and checks what a packager and a player
# get: the files in their places, a desktop entry, metainfo and Debian package the
# distribution's checkers accept, the man page listing the same options as --help, a
# game that runs from the installed data alone (moved to another place, with no path of
# the source tree inside it), a clear exit 1 when its data is gone, and a .deb that
# installs and runs the same way.
#   installed_tree_test.sh BUILD_DIR SOURCE_DIR VERSION BINDIR DATADIR
# A checker that is not installed is skipped with a line saying so (scripts/setup
# installs them all).
set -euo pipefail
build=$1 source=$2 version=$3 bindir=$4 datadir=$5
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
unset HITCHHAUL_ASSETS HH_DEBUG
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/config XDG_DATA_HOME=$scratch/home/data
export XDG_CACHE_HOME=$scratch/home/cache
fail() { echo "FAIL: $*" >&2; exit 1; }
have() { command -v "$1" >/dev/null || { echo "SKIPPED: $1 is not installed (scripts/setup installs it)"; false; }; }

cmake --install "$build" --prefix "$scratch/prefix" --strip >/dev/null
# A relocatable game: moved after installing, it still finds its data.
mv "$scratch/prefix" "$scratch/moved"
p=$scratch/moved
id=org.hitchhaul.hitchhaul
game=$p/$bindir/hitchhaul
for f in "$bindir/hitchhaul" "$datadir/missions.json" "$datadir/trucks.json" \
         "$datadir/lang/Chinese.json" share/applications/$id.desktop \
         share/icons/hicolor/64x64/apps/$id.png share/icons/hicolor/128x128/apps/$id.png \
         share/icons/hicolor/256x256/apps/$id.png share/icons/hicolor/scalable/apps/$id.svg \
         share/metainfo/$id.metainfo.xml share/man/man6/hitchhaul.6.gz \
         share/doc/hitchhaul/copyright share/doc/hitchhaul/changelog.gz; do
  [ -e "$p/$f" ] || fail "missing $f"
done
[ -z "$(find "$p/$datadir" -name '*.py')" ] || fail "build scripts were installed"

# The desktop entry and the metainfo, as strictly as the checkers go.
desktop=$p/share/applications/$id.desktop
metainfo=$p/share/metainfo/$id.metainfo.xml
if have desktop-file-validate; then
  out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
  [ -z "$out" ] || fail "desktop-file-validate has remarks: $out"
fi
# The window's class is the entry's name, so a dock matches the window to its entry.
grep -qx "StartupWMClass=$id" "$desktop" || fail "the desktop entry names no StartupWMClass=$id"
grep -aq "$id" "$game" || fail "the program does not set its window class to $id"
if have appstreamcli; then
  out=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "appstreamcli: $out"
  if grep -qE '^[EWIP]: ' <<<"$out"; then fail "appstreamcli has remarks: $out"; fi
fi
if have appstream-util; then
  out=$(appstream-util validate-strict --nonet "$metainfo" 2>&1) || fail "appstream-util: $out"
fi
for want in '<project_license>MIT</project_license>' '<content_rating type="oars-1.1">' \
            '<url type="homepage">' '<url type="bugtracker">' '<screenshot type="default">' \
            '<name xml:lang="zh_CN">' '<summary xml:lang="zh_CN">' '<developer_name>' '<update_contact>'; do
  grep -qF "$want" "$metainfo" || fail "the metainfo lacks $want"
done
grep -q '^License: MIT' "$p/share/doc/hitchhaul/copyright" || fail "the copyright file names no MIT licence"

# No path of the source or build tree is compiled into the program.
if grep -aq -e "$source/assets" -e "$build/share" "$game"; then fail "a build-time path is compiled in"; fi

[ "$("$game" --version)" = "hitchhaul $version" ] || fail "--version is not $version"
"$game" --help | grep -q "$version" || fail "--help does not name the version"
[ "$("$game" -h)" = "$("$game" --help)" ] || fail "-h is not --help"

# The man page and --help list the same options.
help_opts=$("$game" --help | grep -E '^ +-' | grep -oE -- '-(-[a-z-]+|h)\b' | sort -u)
man_opts=$(zcat "$p/share/man/man6/hitchhaul.6.gz" | grep -A1 '^\.TP' | grep -E '^\.B[IR]? \\-' |
           grep -oE '\\-(\\-[a-z\\-]+|h)' | sed 's/\\//g' | sort -u)
[ "$help_opts" = "$man_opts" ] || { diff <(echo "$help_opts") <(echo "$man_opts") || true; fail "man page and --help differ"; }

# The window itself carries the entry's name as its class (on a display, under Xvfb in
# scripts/test).
if [ -z "${DISPLAY:-}" ]; then
  echo "SKIPPED: the window class check needs a display"
elif have xdotool; then
  # On a machine busy with other suites the window may take a while, and a search can
  # come back empty while the game is still starting: look again until the game is gone
  # or two minutes have passed, and say what the game printed if it never showed one.
  "$game" --mute --data-dir "$scratch/window" >"$scratch/window.log" 2>&1 &
  window_pid=$!
  found=""
  for _ in $(seq 1 240); do
    found=$(xdotool search --class "^$id\$" 2>/dev/null | head -1) || true
    [ -n "$found" ] && break
    kill -0 "$window_pid" 2>/dev/null || break
    sleep 0.5
  done
  kill "$window_pid" 2>/dev/null || true
  wait "$window_pid" 2>/dev/null || true
  [ -n "$found" ] || fail "no window of class $id appeared: $(tail -5 "$scratch/window.log")"
fi

# A normal run prints its results and nothing for developers; --verbose adds their lines.
"$game" --headless --autopilot --mission 0 --data-dir "$scratch/data" >"$scratch/out" 2>"$scratch/err" ||
  fail "installed autopilot failed: $(cat "$scratch/err")"
grep -q "^delivered mission=0" "$scratch/out" || fail "the autopilot printed no delivery: $(cat "$scratch/out")"
[ ! -s "$scratch/err" ] || fail "a normal run wrote to stderr: $(head -5 "$scratch/err")"
"$game" --headless --demo --verbose --data-dir "$scratch/data" 2>"$scratch/err" >/dev/null || fail "verbose demo failed"
[ -s "$scratch/err" ] || fail "--verbose showed no developer lines"
HH_DEBUG=1 "$game" --headless --demo --data-dir "$scratch/data" 2>"$scratch/err" >/dev/null || fail "HH_DEBUG demo failed"
[ -s "$scratch/err" ] || fail "HH_DEBUG=1 showed no developer lines"

# A forgotten value is a usage error, and makes no folder of the next option's name.
set +e
(cd "$scratch" && "$game" --data-dir --headless --demo >/dev/null 2>&1)
rc=$?
set -e
[ $rc -eq 2 ] || fail "--data-dir --headless: exit $rc, want 2"
[ ! -e "$scratch/--headless" ] || fail "--data-dir --headless made a folder"

mv "$p/$datadir" "$scratch/gone"
set +e
msg=$("$game" --headless --demo --data-dir "$scratch/data" 2>&1)
rc=$?
set -e
[ $rc -eq 1 ] || fail "missing data: exit $rc, want 1"
grep -q "$datadir" <<<"$msg" || fail "missing data: message does not say where it looked: $msg"

# The Debian package.
(cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/pkg" >/dev/null)
deb=$(ls "$scratch"/pkg/hitchhaul_"${version}"_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for want in libsdl2 libgl1 fonts-; do
  grep -q "$want" <<<"$depends" || fail "Depends lacks $want: $depends"
done
grep -q "libgl1-mesa-dri" <<<"$(dpkg-deb -f "$deb" Recommends)" || fail "libgl1-mesa-dri is not recommended"
if have lintian; then
  # Errors and warnings fail; the informational tags are shown.
  lintian --pedantic -I --tag-display-limit 0 "$deb" >"$scratch/lintian" 2>/dev/null || true
  grep -E '^[IP]: ' "$scratch/lintian" || true
  if grep -qE '^[EW]: ' "$scratch/lintian"; then fail "lintian: $(grep -E '^[EW]: ' "$scratch/lintian")"; fi
fi
dpkg -x "$deb" "$scratch/root"
[ -x "$scratch/root/usr/games/hitchhaul" ] || fail "the package has no /usr/games/hitchhaul"
[ -f "$scratch/root/usr/share/games/hitchhaul/missions.json" ] || fail "the package has no /usr/share/games/hitchhaul"
"$scratch/root/usr/games/hitchhaul" --headless --demo --data-dir "$scratch/data2" | grep -q "scene GamePlay" ||
  fail "the packaged game does not run"
echo "installed tree and package: ok ($(du -sh "$p" | cut -f1) installed, $(du -h "$deb" | cut -f1) package)"
