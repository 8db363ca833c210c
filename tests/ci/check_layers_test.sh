#!/usr/bin/env bash
# The layer check on small trees: it passes a tree that keeps to the layers and refuses, with the
# file and line, each kind of include that crosses one.
set -uo pipefail
check="$(cd "$(dirname "$0")/../.." && pwd)/.ci/check_layers"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
failures=0

# A clean tree: two behaviour folders in order, the engine, a frontend.
make_tree() {
  rm -rf "$tmp/t"
  mkdir -p "$tmp/t/.ci" "$tmp/t/src/platform/physics" "$tmp/t/src/platform/desktop" \
    "$tmp/t/src/player" "$tmp/t/src/weapons" "$tmp/t/src/menu" "$tmp/t/src/game"
  printf 'order: menu player weapons progress\n' >"$tmp/t/.ci/known_folder_cycles"
  printf '#include "platform/services.h"\n#include "weapons/gun.h"\n' >"$tmp/t/src/player/Player.cpp"
  printf '#include "platform/services.h"\n' >"$tmp/t/src/weapons/gun.cpp"
  printf '#include "player/Player.h"\n' >"$tmp/t/src/menu/shop.cpp"
  printf '#include <btBulletDynamicsCommon.h>\n#include "platform/physics/physics_internal.h"\n' \
    >"$tmp/t/src/platform/physics/world.cpp"
  printf '#include <SDL.h>\n#include "platform/render/render.h"\n' >"$tmp/t/src/platform/desktop/window.cpp"
  printf '#include "content/behaviour_registry.h"\n#include "player/Player.h"\n' >"$tmp/t/src/game/list.cpp"
}

expect() {  # label, expected exit code, text the output must hold
  local out rc
  out="$("$check" "$tmp/t" 2>&1)"
  rc=$?
  if [ "$rc" != "$2" ] || ! grep -qF -- "$3" <<<"$out"; then
    echo "FAIL $1: exit $rc, wanted $2 and '$3' in:" >&2
    echo "$out" >&2
    failures=$((failures + 1))
  fi
}

make_tree
expect "a clean tree" 0 "every include keeps to its layer"

make_tree
printf '#include <btBulletDynamicsCommon.h>\n' >>"$tmp/t/src/weapons/gun.cpp"
expect "Bullet in a behaviour" 1 "src/weapons/gun.cpp:2: <btBulletDynamicsCommon.h>: Bullet is private"

make_tree
printf '#include <sqlite3.h>\n' >>"$tmp/t/src/menu/shop.cpp"
expect "SQLite in a behaviour" 1 "src/menu/shop.cpp:2: <sqlite3.h>: SQLite is private"

make_tree
printf '#include <SDL2/SDL.h>\n' >>"$tmp/t/src/platform/physics/world.cpp"
expect "SDL in the engine" 1 "belongs to the frontends"

make_tree
printf '#include "player/Player.h"\n' >>"$tmp/t/src/platform/desktop/window.cpp"
expect "a frontend that knows the game" 1 "the desktop layer may not include \"player/Player.h\""

make_tree
printf '#include "platform/engine.h"\n' >>"$tmp/t/src/player/Player.cpp"
expect "a behaviour that holds the engine" 1 "behaviours reach the engine through platform/services.h"

make_tree
printf '#include "platform/physics/physics_internal.h"\n' >>"$tmp/t/src/weapons/gun.cpp"
expect "the physics' internals" 1 "is the physics' internals"

make_tree
printf '#include "menu/shop.h"\n' >>"$tmp/t/src/weapons/gun.cpp"
expect "a cycle between folders" 1 "src/weapons/gun.cpp:2: \"menu/shop.h\": weapons/ may not include menu/"

make_tree
printf 'weapons menu\n' >>"$tmp/t/.ci/known_folder_cycles"
expect "a listed include that is gone" 1 "'weapons menu' no longer occurs"

make_tree
printf '#include "game/list.h"\n' >>"$tmp/t/src/menu/shop.cpp"
expect "a behaviour that includes the list" 1 "no behaviour folder includes it"

exit $((failures > 0))
