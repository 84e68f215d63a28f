#!/bin/sh
# install_test.sh CMAKE BUILD_DIR SCRATCH BINDIR ASSETSDIR DATADIR
# Installs the build under SCRATCH/prefix, checks that the executable, the content (the built tables
# too), the desktop entry and the icon are in place, plays the installed game headless, and proves it
# reads the installed content rather than the trees it was built from.
set -u
cmake=$1 build=$2 scratch=$3 bindir=$4 assets=$5 datadir=$6
prefix=$scratch/prefix
fail() { echo "install_test: $*" >&2; exit 1; }

rm -rf "$scratch"
mkdir -p "$scratch" || fail "cannot make $scratch"
"$cmake" --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 || { cat "$scratch/install.log"; fail "cmake --install failed"; }

game=$prefix/$bindir/desk-raid
for f in "$game" "$prefix/$assets/Scenes/Title.json" "$prefix/$assets/Settings/cipher.json" \
         "$prefix/$assets/Data/StageData.txt" "$prefix/$datadir/applications/desk-raid.desktop" \
         "$prefix/$datadir/icons/hicolor/256x256/apps/desk-raid.png"; do
    [ -f "$f" ] || fail "not installed: $f"
done
[ -x "$game" ] || fail "not executable: $game"
grep -q '^Exec=desk-raid$' "$prefix/$datadir/applications/desk-raid.desktop" || fail "desktop entry has no Exec line"
head -c 8 "$prefix/$datadir/icons/hicolor/256x256/apps/desk-raid.png" | od -An -c | grep -q 'P   N   G' ||
    fail "the icon is not a PNG"

"$game" --version | grep -Eq '^desk-raid [0-9]+\.[0-9]+\.[0-9]+' || fail "--version does not name a version"

env -u DESKRAID_ASSETS "$game" --headless --frames 60 --seed 1 --data-dir "$scratch/data" >"$scratch/run.log" 2>&1
rc=$?
if [ $rc -ne 0 ] || grep -q '\[error\]' "$scratch/run.log"; then
    cat "$scratch/run.log"
    fail "the installed game failed (exit $rc)"
fi

# Without its installed title scene the game must stop and say so, not fall back to the build trees;
# it finds its folder from the executable's own place, whatever the working directory.
rm "$prefix/$assets/Scenes/Title.json"
(cd / && env -u DESKRAID_ASSETS "$game" --headless --frames 5 --data-dir "$scratch/data") >"$scratch/missing.log" 2>&1
rc=$?
[ $rc -eq 1 ] || { cat "$scratch/missing.log"; fail "missing content gave exit $rc, not 1"; }
grep -q 'game content missing: Scenes/Title' "$scratch/missing.log" ||
    { cat "$scratch/missing.log"; fail "missing content was not named"; }
grep -qF "(looked in $prefix/$assets;" "$scratch/missing.log" ||
    { cat "$scratch/missing.log"; fail "the installed game did not look in $prefix/$assets alone"; }
exit 0
