#!/usr/bin/env bash
# scripts/check-includes on tiny trees: a clean tree passes, each kind of wrong include fails and
# names the file and line, and an exception CONVENTIONS.md writes lets exactly its file through.
set -uo pipefail
check="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-includes"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A fixture tree: CONVENTIONS.md with an order and one exception, and a source per folder.
make_tree() {
    local t="$work/$1"
    rm -rf "$t"
    mkdir -p "$t/engine/core" "$t/game/state" "$t/game/battle" "$t/game/shop" "$t/game/menus" "$t/desktop"
    cat >"$t/CONVENTIONS.md" <<'MD'
Folder order of `game/`, lowest first: `state` < `shop` < `battle` < `menus`.

- Exception: `game/state` may include `game/battle/Cell.h`: the state owns the cells.
MD
    printf '#include "engine/core/Node.h"\n' >"$t/engine/core/Node.cpp"
    printf '#pragma once\n' >"$t/engine/core/Node.h"
    printf '#include "game/state/State.h"\n#include "game/battle/Cell.h"\n' >"$t/game/state/State.cpp"
    printf '#pragma once\n#include "engine/core/Node.h"\n' >"$t/game/state/State.h"
    printf '#pragma once\n#include "game/state/State.h"\n' >"$t/game/battle/Cell.h"
    printf '#include "game/shop/Shop.h"\n#include "game/state/State.h"\n' >"$t/game/shop/Shop.cpp"
    printf '#pragma once\n' >"$t/game/shop/Shop.h"
    printf '#include "game/battle/Cell.h"\n#include "game/shop/Shop.h"\n' >"$t/game/menus/Menu.cpp"
    printf '#include "game/menus/Menu.h"\n#include "engine/core/Node.h"\n' >"$t/desktop/main.cpp"
    echo "$t"
}

expect() {  # expect NAME pass|fail [TEXT]: runs the check on tree NAME
    local name=$1 want=$2 text=${3:-}
    local out rc
    out=$("$check" "$work/$name" 2>&1)
    rc=$?
    if [[ $want == pass && $rc -ne 0 ]] || [[ $want == fail && $rc -ne 1 ]]; then
        echo "FAIL $name: wanted $want, exit $rc: $out"
        failures=$((failures + 1))
    elif [[ -n $text && $out != *"$text"* ]]; then
        echo "FAIL $name: output lacks '$text': $out"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

make_tree clean >/dev/null
expect clean pass

t=$(make_tree upward)
printf '#include "game/menus/Menu.h"\n' >>"$t/game/shop/Shop.cpp"
expect upward fail "game/shop/Shop.cpp:3: includes game/menus/Menu.h: menus is above shop"

t=$(make_tree header-upward)
printf '#include "game/battle/Cell.h"\n' >>"$t/game/shop/Shop.h"
expect header-upward fail "game/shop/Shop.h:2: includes game/battle/Cell.h"

t=$(make_tree exception-is-one-file)
printf '#pragma once\n' >"$t/game/battle/View.h"
printf '#include "game/battle/View.h"\n' >>"$t/game/state/State.cpp"
expect exception-is-one-file fail "game/state/State.cpp:3: includes game/battle/View.h"

t=$(make_tree engine-includes-game)
printf '#include "game/state/State.h"\n' >>"$t/engine/core/Node.cpp"
expect engine-includes-game fail "engine/core/Node.cpp:2: includes game/state/State.h: the engine includes only the engine"

t=$(make_tree game-includes-desktop)
printf '#include "desktop/Session.h"\n' >>"$t/game/menus/Menu.cpp"
expect game-includes-desktop fail "game/menus/Menu.cpp:3: includes desktop/Session.h"

t=$(make_tree unknown-folder)
mkdir -p "$t/game/extras"
printf '#include "game/state/State.h"\n' >"$t/game/extras/Extra.cpp"
expect unknown-folder fail "game/extras is not in the folder order"

t=$(make_tree no-order)
printf 'No order here.\n' >"$t/CONVENTIONS.md"
out=$("$check" "$t" 2>&1)
if [[ $? -eq 2 && $out == *"writes no folder order"* ]]; then echo "ok   no-order"; else
    echo "FAIL no-order: $out"; failures=$((failures + 1)); fi

exit $((failures > 0))
