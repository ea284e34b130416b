#!/bin/sh
# `skyhand validate` finds what the game would trip over in play, each error once, and units placed
# against what a level must hold; and the game refuses a level without steps before anything is
# reported or stored.
#   validate_cli.sh SKYHAND ASSETS
set -eu
skyhand=$1
assets=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "validate_cli: $*" >&2; exit 1; }
copy() { rm -rf "$dir/assets" && cp -R "$assets" "$dir/assets"; }
validate() {
  rc=0
  "$skyhand" validate --assets "$dir/assets" >"$dir/out" 2>"$dir/err" || rc=$?
  [ "$rc" -eq 1 ] || { cat "$dir/err" >&2; fail "$1: validate exited $rc, expected 1"; }
}
expect_once() {
  [ "$(grep -cF -- "$2" "$dir/err")" -eq 1 ] || { cat "$dir/err" >&2; fail "$1: expected '$2' once"; }
}
catalogue() {  # catalogue LEVELS-JSON: a catalogue of the shipped level 1 and location 1
  printf '{ "type": "LevelsSettings", "Levels": [%s] }\n' "$1" >"$dir/assets/Resources/Levels.asset"
}
level='{ "Scene": "Assets/Scenes/Level_1.skene", "Location": "Assets/Scenes/Location_1.skene", "stepData": %s }'
step='[{"z": 0, "cameraZ": 16, "LandingPosition": [0, 0, -5], "LandingHalfSize": [3, 0, 1], "ExitPosition": [0, 0, -18]}]'

copy
"$skyhand" validate --assets "$dir/assets" >"$dir/out" 2>"$dir/err" || { cat "$dir/err" >&2; fail "the shipped assets do not pass"; }
grep -q " materials: no errors" "$dir/out" || fail "materials are not checked: $(cat "$dir/out")"

# A broken material, a renderer naming a material that is not there, a template broken for
# every scene that places it, a level without steps and no "Main" scene.
printf '{ "shader": 3 }\n' >"$dir/assets/Materials/Hero.mat"
printf '{ "objects": [ { "name": "Rock", "components": [\n  { "type": "MeshRenderer", "mesh": "box", "material": "Assets/Materials/Nope.mat" } ] } ] }\n' \
  >"$dir/assets/Scenes/Probe.skene"
printf '{ "objects": [ { "id": "hero", } ] }\n' >"$dir/assets/Templates/HeroSword.skene"
catalogue "$(printf "$level, $level" "$step" '[]')"
rm "$dir/assets/Scenes/Main.skene"
validate broken
expect_once material "Materials/Hero.mat:1:"
expect_once reference "Scenes/Probe.skene:2:"
expect_once reference "'Assets/Materials/Nope.mat': no such file"
expect_once template "Templates/HeroSword.skene:1:"
expect_once steps "Levels.asset:1:"
expect_once steps "LevelsSettings.Levels[1].stepData: a level needs at least one step"
expect_once main 'the game needs a scene named "Main"'
lines=$(grep -c . "$dir/err")
[ "$lines" -eq 5 ] || { cat "$dir/err" >&2; fail "expected 5 errors, got $lines"; }
grep -q ": 5 errors$" "$dir/out" || fail "summary: $(cat "$dir/out")"

copy
catalogue ""
validate empty
expect_once empty "LevelsSettings.Levels: the catalogue needs at least one level"

# A level whose units break what a level must hold: one inside the meadow's first rock, one too
# near it, one off screen, one outside its step, two with a range of nothing (any component's).
copy
cat >"$dir/assets/Scenes/Level_Bad.skene" <<'SCENE'
{ "objects": [
  { "name": "Step_1", "children": [
    { "name": "In Rock", "template": "Assets/Templates/HeroSword.skene", "position": [-5, 0, -8] },
    { "name": "By Rock", "template": "Assets/Templates/HeroSword.skene", "position": [-3.7, 0, -8] },
    { "name": "Off Screen", "template": "Assets/Templates/EnemySword.skene", "position": [6.5, 0, -3] },
    { "name": "Too Far", "template": "Assets/Templates/EnemySword.skene", "position": [0, 0, -25] },
    { "name": "No Reach", "template": "Assets/Templates/EnemySword.skene", "position": [0, 0, -14],
      "override": { "Character": { "attackRange": -1 } } },
    { "name": "No Blast", "template": "Assets/Templates/Bomber.skene", "position": [2, 0, -14],
      "override": { "KamikadzeAttackState": { "explosionRange": 0 } } },
    { "name": "Fine", "template": "Assets/Templates/HeroSword.skene", "position": [0, 0, -4] } ] } ] }
SCENE
catalogue "$(printf '{ "Scene": "Assets/Scenes/Level_Bad.skene", "Location": "Assets/Scenes/Location_1.skene", "stepData": %s }' "$step")"
validate layout
expect_once inside "Level_Bad.skene:3:"
expect_once inside "In Rock.position: is inside obstacle 'Rock'"
expect_once near "By Rock.position: is 0.30 from obstacle 'Rock' (keep 0.60 clear)"
expect_once screen "Off Screen.position: is not wholly on screen from the step view of step 1"
expect_once step "Too Far.position: z -25.00 is outside step 1 (z from 0.00 to -20.00)"
expect_once range "Level_Bad.skene:8:"
expect_once range "No Reach: override.Character.attackRange: must be a positive, finite number, got -1.00"
expect_once blast "No Blast: override.KamikadzeAttackState.explosionRange: must be a positive, finite number, got 0.00"
if grep -q "Fine" "$dir/err"; then cat "$dir/err" >&2; fail "a unit placed as a level should be was flagged"; fi

# Played, the level without steps is refused at once: nothing reported, no progress stored.
copy
catalogue "$(printf "$level, $level" "$step" '[]')"
mkdir "$dir/data"
rc=0
"$skyhand" --headless --levels 1 --start-level 2 --data-dir "$dir/data" --assets "$dir/assets" \
  >"$dir/out" 2>"$dir/err" || rc=$?
[ "$rc" -eq 1 ] || { cat "$dir/err" >&2; fail "a level without steps: exit $rc"; }
expect_once play "skyhand: level 2 cannot be loaded: Assets/Resources/Levels.asset: LevelsSettings.Levels[1].stepData: a level needs at least one step"
[ ! -s "$dir/data/analytics.jsonl" ] || fail "a level without steps was reported to analytics"
[ "$(sqlite3 "$dir/data/prefs.sqlite3" "SELECT value FROM prefs WHERE key = 'LevelCount'")" = "" ] \
  || fail "a level without steps counted as a start"
# The shop's skins: a name used twice, a price below 0, a shape the game cannot draw, no free
# skin, too few skins; each named with its file, line and field.
shop_case() {  # shop_case NAME EXPECTED SED-SCRIPT
  copy
  sed -e "$3" "$assets/Resources/Shop.asset" >"$dir/assets/Resources/Shop.asset"
  validate "shop: $1"
  expect_once "shop: $1" "$2"
}
shop_case twice "Resources/Shop.asset:7:" 's/"Name": "Ranger"/"Name": "Knight"/'
grep -qF "ShopSettings.Skins[1].Name: 'Knight' names two skins" "$dir/err" || fail "shop: the repeated name is not named"
shop_case negative "ShopSettings.Skins[2].Price: a price cannot be below 0" 's/"Price": 80/"Price": -80/'
shop_case shape "ShopSettings.Skins[1].HelmetShape: 'cone' is not one of round, pot, square" 's/"HelmetShape": "pot", "ShieldShape": "square"/"HelmetShape": "cone", "ShieldShape": "square"/'
shop_case free "one skin must be free" 's/"Price": 0,/"Price": 5,/'
shop_case few "the shop needs at least 8 skins" '7,$d; 6s/},$/} ] }/'

echo "validate_cli: ok"
