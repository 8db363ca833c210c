#!/usr/bin/env bash
# Builds ZDays (the build of scripts/play.sh and scripts/test.sh) and installs it under a prefix,
# ~/.local by default:
#   PREFIX/bin/zdays, PREFIX/share/zdays/content/, a menu entry in PREFIX/share/applications/
#   and an icon in PREFIX/share/icons/hicolor/.
# The installed game needs nothing from this folder. To remove it later, delete the files listed
# in build/install_manifest.txt.
# Usage: scripts/install.sh [PREFIX]      (e.g. /usr/local, as root)
set -euo pipefail
cd "$(dirname "$0")/.."
prefix="${1:-$HOME/.local}"
build="${ZDAYS_BUILD_DIR:-build}"
scripts/deps.sh
scripts/build.sh zdays
cmake --install "$build" --prefix "$prefix" --strip >/dev/null
# Let menus see the new entry and icon now, where the tools exist.
command -v update-desktop-database >/dev/null &&
  update-desktop-database -q "$prefix/share/applications" 2>/dev/null || true
command -v gtk-update-icon-cache >/dev/null &&
  gtk-update-icon-cache -q -t "$prefix/share/icons/hicolor" 2>/dev/null || true
echo "zdays: installed in $prefix (the files are listed in $build/install_manifest.txt)"
echo "zdays: start it from the menu (ZDays), or run $prefix/bin/zdays"
case ":$PATH:" in
  *":$prefix/bin:"*) ;;
  *) echo "zdays: $prefix/bin is not in PATH; add it to run plain 'zdays'" ;;
esac
