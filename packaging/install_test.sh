#!/bin/sh
# install_test.sh install CMAKE BUILD_DIR SCRATCH BINDIR ASSETSDIR DATADIR
# install_test.sh deb CPACK BUILD_DIR SCRATCH BINDIR ASSETSDIR DATADIR
# install_test.sh deb-file PACKAGE.deb - SCRATCH BINDIR ASSETSDIR DATADIR
#
# install: installs the build under SCRATCH/prefix. deb: packs the build with CPack, or takes the package
# that DESKRAID_DEB names; deb-file: takes PACKAGE.deb. BINDIR, ASSETSDIR and DATADIR are relative to the
# prefix; a package's game may be in /usr/games or /usr/bin, whatever BINDIR says. A package's fields
# are checked, then it is extracted with dpkg-deb -x into SCRATCH/root (the prefix is SCRATCH/root/usr).
# Then: the executable, the content (the built tables too), the desktop entry and the icons are in
# place, the installed game plays headless, and it reads the installed content rather than the trees it
# was built from.
# Exit status 77: skipped (no dpkg-deb).
set -u
mode=$1 tool=$2 build=$3 scratch=$4 bindir=$5 assets=$6 datadir=$7
fail() { echo "install_test: $*" >&2; exit 1; }
note() { echo "install_test: $*"; }
source_dir=$(cd "$(dirname "$0")/.." && pwd)
# The game is also run from another working directory.
case $scratch in /*) ;; *) scratch=$PWD/$scratch ;; esac

rm -rf "$scratch"
mkdir -p "$scratch" || fail "cannot make $scratch"

case $mode in
install)
    prefix=$scratch/prefix
    "$tool" --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 ||
        { cat "$scratch/install.log"; fail "cmake --install failed"; }
    ;;
deb | deb-file)
    command -v dpkg-deb >/dev/null 2>&1 || { echo "skipped: dpkg-deb is not installed (apt-get install dpkg)"; exit 77; }
    if [ "$mode" = deb-file ]; then
        deb=$tool
    elif [ -n "${DESKRAID_DEB:-}" ]; then
        deb=$DESKRAID_DEB
    else
        # gzip packs a sanitizer build's large executable in a fraction of xz's time.
        "$tool" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/pack" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip \
            >"$scratch/pack.log" 2>&1 ||
            { cat "$scratch/pack.log"; fail "cpack failed"; }
        deb=$(ls "$scratch"/pack/*.deb 2>/dev/null)
    fi
    [ -f "$deb" ] || fail "no package: '$deb'"
    note "testing $deb"
    field() { dpkg-deb -f "$deb" "$1"; }
    version=$(field Version)
    arch=$(dpkg --print-architecture)
    [ "$(basename "$deb")" = "desk-raid_${version}_${arch}.deb" ] ||
        fail "$(basename "$deb") is not named desk-raid_${version}_${arch}.deb"
    [ "$(field Package)" = desk-raid ] || fail "the package is called '$(field Package)'"
    [ "$(field Section)" = games ] || fail "section '$(field Section)', not games"
    depends=$(field Depends)
    # dpkg-shlibdeps names the libraries with versions; the fonts and SDL_mixer (loaded when sound
    # starts) are named by hand.
    for dep in 'libsdl2-2.0-0 (>=' 'libsdl2-mixer-2.0-0 (>=' 'libsqlite3-0 (>=' 'libc6 (>=' fonts-noto-cjk fonts-noto-core; do
        case $depends in *"$dep"*) ;; *) fail "Depends lacks '$dep': $depends" ;; esac
    done
    root=$scratch/root
    dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"
    prefix=$root/usr
    # A package from any build: the game is in /usr/games (make deb) or /usr/bin.
    for b in games bin; do
        [ -f "$prefix/$b/desk-raid" ] && bindir=$b
    done
    # Everything lies below /usr, owned by root, and nothing may be written by others.
    dpkg-deb -c "$deb" >"$scratch/contents" || fail "dpkg-deb -c failed"
    awk '$6 != "./" && $6 != "./usr/" && $6 !~ /^\.\/usr\// { print }' "$scratch/contents" | grep . &&
        fail "files outside /usr"
    awk '$2 != "root/root" { print }' "$scratch/contents" | grep . && fail "files not owned by root"
    awk 'substr($1, 9, 1) == "w" { print }' "$scratch/contents" | grep . && fail "files others may write"
    doc=$prefix/share/doc/desk-raid
    for f in "$doc/copyright" "$doc/changelog.gz" "$prefix/share/man/man6/desk-raid.6.gz"; do
        [ -f "$f" ] || fail "not in the package: $f"
    done
    head -n 1 "$doc/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
        fail "the copyright file is not in the machine-readable format"
    changelog_version=$(gzip -dc "$doc/changelog.gz" | sed -n '1s/^desk-raid (\([^)]*\)).*/\1/p')
    [ "$changelog_version" = "$version" ] ||
        fail "the changelog's newest entry is '$changelog_version', the package $version"
    gzip -dc "$prefix/share/man/man6/desk-raid.6.gz" | grep -q '^\.TH DESK-RAID 6 ' || fail "the man page has no .TH line"
    metainfo=$(ls "$prefix"/share/metainfo/*.metainfo.xml 2>/dev/null)
    [ -f "$metainfo" ] || fail "no AppStream metadata in share/metainfo"
    if command -v appstreamcli >/dev/null 2>&1; then
        appstreamcli validate --no-net "$metainfo" >"$scratch/appstream.log" 2>&1 ||
            { cat "$scratch/appstream.log"; fail "appstreamcli rejects $metainfo"; }
    else
        note "appstreamcli is not installed; the metadata was not validated"
    fi
    # The metadata names pictures published from docs/screenshots; each must be one we have.
    for shot in $(sed -n 's#.*<image[^>]*>[^<]*/\([^/<]*\)</image>.*#\1#p' "$metainfo"); do
        [ -f "$source_dir/docs/screenshots/$shot" ] || fail "the metadata names $shot, not in docs/screenshots"
    done
    for size in 64 128; do
        f=$prefix/$datadir/icons/hicolor/${size}x${size}/apps/desk-raid.png
        [ -f "$f" ] || fail "not installed: $f"
    done
    grep -q '<svg' "$prefix/$datadir/icons/hicolor/scalable/apps/desk-raid.svg" || fail "no scalable icon"
    ;;
*)
    fail "unknown mode '$mode'"
    ;;
esac

game=$prefix/$bindir/desk-raid
desktop=$prefix/$datadir/applications/desk-raid.desktop
for f in "$game" "$prefix/$assets/Scenes/Title.json" "$prefix/$assets/Settings/cipher.json" \
         "$prefix/$assets/Data/StageData.txt" "$desktop" \
         "$prefix/$datadir/icons/hicolor/256x256/apps/desk-raid.png"; do
    [ -f "$f" ] || fail "not installed: $f"
done
[ -x "$game" ] || fail "not executable: $game"
grep -q '^Exec=desk-raid$' "$desktop" || fail "desktop entry has no Exec line"
if command -v desktop-file-validate >/dev/null 2>&1; then
    out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
fi
# Each icon is a PNG of the size its folder names (the width and height in the header).
for dir in "$prefix/$datadir"/icons/hicolor/*x*/apps; do
    size=$(basename "$(dirname "$dir")")
    f=$dir/desk-raid.png
    head -c 8 "$f" | od -An -c | grep -q 'P   N   G' || fail "$f is not a PNG"
    px=${size%x*}
    header=$(od -An -tu1 -j16 -N8 "$f" | tr -s ' ')
    [ "$header" = " 0 0 $((px / 256)) $((px % 256)) 0 0 $((px / 256)) $((px % 256))" ] ||
        fail "$f is not $size (header bytes$header)"
done

"$game" --version | grep -Eq '^desk-raid [0-9]+\.[0-9]+\.[0-9]+' || fail "--version does not name a version"
if [ "$mode" != install ]; then
    [ "$("$game" --version)" = "desk-raid $version" ] || fail "the game says '$("$game" --version)', the package $version"
fi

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
