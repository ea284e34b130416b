#!/bin/sh
# install_and_package.sh BUILD_DIR WORKDIR
# The game installed to a user prefix and to /usr (as the Debian package does), played from an
# unrelated folder, its package checked by lintian, and the uninstall target leaving nothing.
set -eu
build=$1 work=$2
rm -rf "$work" && mkdir -p "$work/elsewhere"
fail() { echo "install: $*" >&2; exit 1; }

# plays GAME NAME: one headless level of the installed GAME, from an unrelated folder.
plays() {
  (cd "$work/elsewhere" && "$1" --headless --levels 1 --data-dir "$work/data-$2") >"$work/$2.out" \
    2>"$work/$2.err" || { cat "$work/$2.err" >&2; fail "$2: the installed game exited with $?"; }
  grep -q '^level 1 .* won ' "$work/$2.out" || { cat "$work/$2.out" >&2; fail "$2: level 1 was not played"; }
}
desktop=false
grep -q '^SKYHAND_DESKTOP:BOOL=ON' "$build/CMakeCache.txt" && desktop=true
manual=false
grep -q '^SKYHAND_HELP2MAN:FILEPATH=/' "$build/CMakeCache.txt" && manual=true
# The files of an install under PREFIX; the game's own folder is games/ under /usr, bin/ elsewhere.
installed_files() {
  echo "$1/skyhand
share/games/skyhand/layers.json
share/games/skyhand/Scenes/Main.skene
share/games/skyhand/Resources/GameSettings.asset
share/applications/net.skyhand.Skyhand.desktop
share/metainfo/net.skyhand.Skyhand.metainfo.xml
share/icons/hicolor/256x256/apps/skyhand.png
share/doc/skyhand/copyright
share/doc/skyhand/changelog.gz"
  if $manual; then echo share/man/man6/skyhand.6.gz; fi
}

# The desktop shell ties the window to its entry by the window's class, which is the entry's name.
entry=$(dirname "$0")/../../packaging/net.skyhand.Skyhand.desktop
grep -qx 'StartupWMClass=net.skyhand.Skyhand' "$entry" || fail "the desktop entry does not name the window's class"
grep -q '"net.skyhand.Skyhand"' "$(dirname "$0")/../../platform/backends/desktop/DesktopConfig.h" \
  || fail "the window's class is not the desktop entry's name"

# A user prefix: bin/, and the assets never where the player's data goes (share/skyhand).
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in $(installed_files bin); do [ -f "$prefix/$f" ] || fail "not installed: $f"; done
[ ! -e "$prefix/share/skyhand" ] || fail "the install wrote into share/skyhand, the player's data folder"
mkdir -p "$work/data-prefix"
plays "$prefix/bin/skyhand" prefix
if $manual; then
  zcat "$prefix/share/man/man6/skyhand.6.gz" | grep -q 'data\\-dir' || fail "the manual page lacks the options"
fi
# Uninstall: every file and every folder the install made is gone; the prefix itself stays.
cmake --build "$build" --target uninstall >/dev/null || fail "the uninstall target failed"
left=$(find "$prefix" -mindepth 1 | head -n 5)
[ -z "$left" ] || fail "uninstall left: $left"
[ -d "$prefix" ] || fail "uninstall removed the prefix itself"

(cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
deb=$(ls "$work"/package/skyhand_*.deb) || fail "no package was made"
dpkg-deb -c "$deb" | awk '/^-/ {print $NF}' >"$work/contents"  # the files, not the folders
for f in $(installed_files games); do grep -qx "./usr/$f" "$work/contents" || fail "the package lacks /usr/$f"; done
! grep -v '^\./usr/\(games\|share\)/' "$work/contents" | grep -q . || fail "the package puts files elsewhere"
[ "$(dpkg-deb -f "$deb" Package)" = skyhand ] || fail "package name"
if $desktop; then
  dpkg-deb -f "$deb" Depends | grep -q libsdl2 || fail "the package does not depend on SDL2"
else
  ! dpkg-deb -f "$deb" Depends | grep -q libsdl2 || fail "a build without the window depends on SDL2"
fi
dpkg-deb -f "$deb" Description | sed -n 2p | grep -q . || fail "the package has no extended description"
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 \
    || { cat "$work/lintian.log" >&2; fail "lintian found faults in the package"; }
fi
dpkg-deb -x "$deb" "$work/unpacked"
# Every library the packaged game links, as this build made it, comes from a package the package
# depends on.
depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/[ (].*//')
game="$work/unpacked/usr/games/skyhand"
for lib in $(objdump -p "$game" | awk '$1 == "NEEDED" {print $2}'); do
  path=$(ldd "$game" | awk -v lib="$lib" '$1 == lib {print $3}')
  [ -n "$path" ] || continue
  owner=$({ dpkg -S "$path" || dpkg -S "/usr$path" || dpkg -S "$(readlink -f "$path")"; } 2>/dev/null | head -n 1)
  owner=${owner%%:*}
  [ -n "$owner" ] || continue  # built on this machine, not from a package
  printf '%s\n' "$depends" | grep -qx "$owner" || fail "the game links $lib (from $owner), but the package does not depend on $owner"
done
mkdir -p "$work/data-deb"
plays "$work/unpacked/usr/games/skyhand" deb
echo "install: ok ($(basename "$deb"))"
