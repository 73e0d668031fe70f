#!/usr/bin/env bash
# The install tree and the .deb: `cmake --install` into a temporary prefix, and the package built by CPack
# unpacked into a clean folder tree; each holds the executable, the assets, the menu entry, the icons and
# the metainfo in their standard places, and its executable starts headless from there.
# Usage: install-test.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
app=com.vantrel.celloma
fail() { echo "FAIL: $*" >&2; exit 1; }

check_tree() {  # ROOT PREFIX (PREFIX inside ROOT holds bin/ and share/)
  local p=$1$2
  [ -x "$p/bin/celloma" ] || fail "$p/bin/celloma is missing"
  [ -n "$(ls "$p/share/celloma/assets/plist" 2>/dev/null)" ] || fail "no assets in $p/share/celloma/assets"
  [ -f "$p/share/applications/$app.desktop" ] || fail "no menu entry"
  for size in 16 24 32 48 64 128 256 512; do
    [ -f "$p/share/icons/hicolor/${size}x${size}/apps/celloma.png" ] || fail "no ${size}x${size} icon"
  done
  [ -f "$p/share/icons/hicolor/scalable/apps/celloma.svg" ] || fail "no scalable icon"
  [ -f "$p/share/metainfo/$app.metainfo.xml" ] || fail "no metainfo"
  grep -q "^Exec=celloma$" "$p/share/applications/$app.desktop" || fail "the menu entry does not start celloma"
  grep -q "^Icon=celloma$" "$p/share/applications/$app.desktop" || fail "the menu entry names another icon"
  if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$p/share/applications/$app.desktop"; fi
  appstreamcli validate --no-net --pedantic "$p/share/metainfo/$app.metainfo.xml" >/dev/null \
    || fail "appstreamcli rejects the metainfo"
  grep -q "release version=\"$version\"" "$p/share/metainfo/$app.metainfo.xml" || fail "metainfo lacks release $version"

  [ "$("$p/bin/celloma" --version)" = "celloma $version" ] || fail "--version of the installed game"
  # Started from elsewhere, the installed game finds its own assets and plays a script.
  local run=$work/run-$(basename "$1")
  printf 'wait 3\nshot menu.png\ndump menu.json\n' >"$work/script.txt"
  (cd "$work" && "$p/bin/celloma" --headless --script "$work/script.txt" --out "$run" --date 2026-12-22 --seed 1) \
    || fail "the installed game did not run the script"
  [ -s "$run/menu.png" ] || fail "no screenshot from the installed game"
  grep -q '"class" : "MainScene"' "$run/menu.json" || fail "the installed game did not reach the main menu"
}

# cmake --install into a temporary prefix.
cmake --install "$build" --prefix "$work/prefix" >/dev/null
check_tree "$work/prefix" ""

# The package, unpacked into a clean tree. Its library dependencies are checked by building it with
# shlibdeps in the release build; here they would only slow the test down.
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/pkg" -D CPACK_DEBIAN_PACKAGE_SHLIBDEPS=OFF >/dev/null
deb=$(ls "$work"/pkg/celloma_"$version"_*.deb)
info=$(dpkg-deb --info "$deb")
grep -q "Package: celloma" <<<"$info" || fail "package name"
grep -q "Version: $version" <<<"$info" || fail "package version"
grep -q "Depends:.*fonts-noto-core" <<<"$info" || fail "the package does not depend on the fonts"
dpkg-deb -x "$deb" "$work/root"
check_tree "$work/root" /usr
echo "install tree and package: ok"
