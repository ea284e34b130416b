#!/bin/sh
# install_and_package.sh BUILD_DIR WORKDIR
set -eu
build=$1 work=$2
rm -rf "$work" && mkdir -p "$work/elsewhere"
fail() { echo "install: $*" >&2; exit 1; }

# plays PREFIX NAME: one headless level of the game installed under PREFIX, from an unrelated folder.
plays() {
  (cd "$work/elsewhere" && "$1/bin/skyhand" --headless --levels 1 --data-dir "$work/data-$2") >"$work/$2.out" \
    2>"$work/$2.err" || { cat "$work/$2.err" >&2; fail "$2: the installed game exited with $?"; }
  grep -q '^level 1 .* won ' "$work/$2.out" || { cat "$work/$2.out" >&2; fail "$2: level 1 was not played"; }
}
installed_files="bin/skyhand
share/skyhand/layers.json
share/skyhand/Scenes/Main.skene
share/skyhand/Resources/GameSettings.asset
share/applications/net.skyhand.Skyhand.desktop
share/metainfo/net.skyhand.Skyhand.metainfo.xml
share/icons/hicolor/256x256/apps/skyhand.png"

cmake --install "$build" --prefix "$work/prefix" >/dev/null
for f in $installed_files; do [ -f "$work/prefix/$f" ] || fail "not installed: $f"; done
mkdir -p "$work/data-prefix"
plays "$work/prefix" prefix

(cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
deb=$(ls "$work"/package/skyhand_*.deb) || fail "no package was made"
dpkg-deb -c "$deb" | awk '/^-/ {print $NF}' >"$work/contents"  # the files, not the folders
for f in $installed_files; do grep -qx "./usr/$f" "$work/contents" || fail "the package lacks /usr/$f"; done
! grep -v '^\./usr/\(bin\|share\)/' "$work/contents" | grep -q . || fail "the package puts files elsewhere"
[ "$(dpkg-deb -f "$deb" Package)" = skyhand ] || fail "package name"
dpkg-deb -f "$deb" Depends | grep -q libsdl2 || fail "the package does not depend on SDL2"
dpkg-deb -x "$deb" "$work/unpacked"
mkdir -p "$work/data-deb"
plays "$work/unpacked/usr" deb
echo "install: ok ($(basename "$deb"))"
