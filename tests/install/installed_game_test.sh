#!/usr/bin/env bash
# The installed game, tried as a player would after `cmake --install`: it is installed into a
# temporary prefix, then run from its menu entry's command line, headless and in a window, from
# a folder of its own, with nothing of the build tree or the sources in its files; then the
# prefix is moved as a whole and the game still starts; a lone copy of the program says where it
# looked for its content.
# Usage: installed_game_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$1"
source="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$work/the prefix"  # a space, as in many home folders
cmake --install "$build" --prefix "$prefix" --strip >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "cmake --install failed"; }

for f in bin/zdays share/zdays/content/scenes/intro.json share/zdays/content/bindings.json \
         share/zdays/content/fonts/DejaVuSans.ttf share/applications/zdays.desktop \
         share/icons/hicolor/256x256/apps/zdays.png; do
  [ -e "$prefix/$f" ] || fail "the install lacks $f"
done
[ -x "$prefix/bin/zdays" ] || fail "bin/zdays is not executable"
# The icon is the PNG its folder says: 256 x 256.
size="$(od -An -tu1 -j16 -N8 "$prefix/share/icons/hicolor/256x256/apps/zdays.png" | tr -s ' ')"
[ "$size" = " 0 0 1 0 0 0 1 0" ] || fail "the icon is not 256x256 (IHDR size bytes:$size)"

# Nothing installed points back into the clone or the build tree. (A sanitizer build keeps its
# sources' paths in the program for its own reports, so there the program itself is left out.)
exclude=()
[ -z "${ZDAYS_SANITIZED:-}" ] || exclude=(--exclude=zdays)
for dir in "$(cd "$source" && pwd -P)" "$(cd "$build" && pwd -P)"; do
  if grep -rlaF "${exclude[@]}" "$dir/" "$prefix" >"$work/hits" 2>/dev/null; then
    fail "installed files name $dir: $(tr '\n' ' ' <"$work/hits")"
  fi
done

# The menu entry's command line, as a menu would run it.
exec_line="$(sed -n 's/^Exec=//p' "$prefix/share/applications/zdays.desktop")"
[ "$exec_line" = "\"$prefix/bin/zdays\"" ] || fail "Exec is '$exec_line'"
try_exec="$(sed -n 's/^TryExec=//p' "$prefix/share/applications/zdays.desktop")"
[ "$try_exec" = "$prefix/bin/zdays" ] || fail "TryExec is '$try_exec'"
grep -q '^Icon=zdays$' "$prefix/share/applications/zdays.desktop" || fail "no Icon=zdays"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/zdays.desktop" || fail "the menu entry is invalid"
fi
program="$try_exec"

run_clean() {  # a player's environment: no content folder named, started from elsewhere
  (cd "$work" && env -u ZDAYS_CONTENT_DIR HOME="$work/home" XDG_DATA_HOME="$work/home/data" \
    SDL_AUDIODRIVER=dummy "$@")
}

# The game reports its own errors as "zdays: ..." lines; a clean install has none to report.
no_errors() {  # STDERR_FILE WHAT
  if grep -q '^zdays:' "$1"; then fail "$2 reported errors: $(grep '^zdays:' "$1" | head -5)"; fi
}

out="$(run_clean "$program" --headless --scene yard --seconds 1 --seed 3 2>"$work/headless.err")" ||
  fail "headless run failed: $(cat "$work/headless.err")"
case "$out" in *'"scene":"yard"'*'"seed":3'*) ;; *) fail "headless report: $out" ;; esac
no_errors "$work/headless.err" "the headless run"

shot="$work/shot.png"
window() {
  if [ -n "${DISPLAY:-}" ]; then run_clean "$@"
  elif command -v xvfb-run >/dev/null; then run_clean xvfb-run -a -s "-screen 0 1280x720x24" "$@"
  else return 77
  fi
}
rc=0
# The town: models, pictures, sounds and the font all come from the installed content.
window "$program" --scene Maingameplay --frames 20 --screenshot "$shot" --size 320x200 \
  >/dev/null 2>"$work/window.err" || rc=$?
if [ "$rc" -ne 77 ]; then
  [ "$rc" -eq 0 ] || fail "the window run ended with $rc: $(cat "$work/window.err")"
  no_errors "$work/window.err" "the window run"
  [ "$(head -c 4 "$shot" | od -An -c | tr -d ' ')" = "211PNG" ] || fail "no screenshot written"
  [ "$(stat -c %s "$shot")" -gt 2000 ] || fail "the screenshot is nearly empty"
  [ -e "$work/home/data/zdays/prefs.sqlite3" ] || fail "the window run saved no progress where saves go"
fi

# The whole prefix moved elsewhere still runs: the program finds its content from its own place.
mv "$prefix" "$work/moved"
run_clean "$work/moved/bin/zdays" --headless --scene yard --frames 2 >/dev/null ||
  fail "a moved install does not start"

# A lone copy of the program names the folders it tried, and stops with 2.
mkdir -p "$work/alone"
cp "$work/moved/bin/zdays" "$work/alone/zdays"
rc=0
run_clean "$work/alone/zdays" --headless 2>"$work/err" >/dev/null || rc=$?
[ "$rc" -eq 2 ] || fail "a program without content ended with $rc"
grep -qF "$work/alone/content" "$work/err" || fail "the error does not name the folders tried: $(cat "$work/err")"
grep -qF "ZDAYS_CONTENT_DIR" "$work/err" || fail "the error does not name ZDAYS_CONTENT_DIR"
echo "installed game: ok"
