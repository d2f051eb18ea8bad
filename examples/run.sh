#!/usr/bin/env bash
# Builds the tools and runs them on the sample games of this folder. Everything they write
# goes to build/examples-run/, and the files written are printed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
# What the tools' build needs, no more: configuring leaves out, naming their Debian packages,
# the tests whose programs and libraries are missing (./test.sh installs them all).
scripts/install-packages cmake ninja-build g++ zlib1g-dev
cmake --preset default >/dev/null
cmake --build --preset default --target Gravick vollayout Tollisend volbuild agipng agitext agilogic agimidi \
    >/dev/null

bin="$root/build/default"
out="$root/build/examples-run"
rm -rf "$out"
mkdir -p "$out"

# Each game is copied into a folder of its own, where the tools run as a user would run them in
# the game's folder (the volume files are found next to the directories).
copy_game() {  # game
    mkdir -p "$out/$1"
    find "$root/examples/$1" -maxdepth 1 -type f -exec cp {} "$out/$1/" \;
}

extract() {  # game inputs...
    local game="$1"
    shift
    copy_game "$game"
    echo "== Gravick $* (in build/examples-run/$game)"
    (cd "$out/$game" && "$bin/extractor/Gravick" "$@")
    (cd "$out/$game" && find lgc pic view snd interp -type f -printf '%p\t%s bytes\n' 2>/dev/null | sort || true)
}

extract v2 LOGDIR PICDIR VIEWDIR SNDDIR
extract v3 SQDIR
extract booter-v2001 DISK1.IMG
extract booter-v1 DISK1.IMG

echo "== vollayout (in build/examples-run/v2)"
(cd "$out/v2" && "$bin/lister/vollayout")
for listing in "$out"/v2/VOL*.DRV; do
    echo "-- $(basename "$listing")"
    cat "$listing"
done

echo "== Tollisend v2/snd/SND.0 SND.0.vgm (in build/examples-run)"
(cd "$out" && "$bin/converter/Tollisend" v2/snd/SND.0 SND.0.vgm)
echo "SND.0.vgm	$(stat -c %s "$out/SND.0.vgm") bytes"

echo "== volbuild --v3 SQ (in build/examples-run/rebuilt, from the tree extracted from v2)"
mkdir -p "$out/rebuilt"
cp -R "$out/v2/lgc" "$out/v2/pic" "$out/v2/view" "$out/v2/snd" "$out/rebuilt/"
(cd "$out/rebuilt" && "$bin/volbuild/volbuild" --v3 SQ)
(cd "$out/rebuilt" && find . -maxdepth 1 -type f -printf '%f\t%s bytes\n' | sort)

# The pictures (both screens) and the views (a sheet and an animation per loop) that Gravick
# extracted from the v2 and v3 games, drawn as PNG images. (The booter games' resources are
# placeholder text, not pictures and views.)
for game in v2 v3; do
    echo "== agipng --priority --animate -o png pic/PIC.* view/VIEW.* (in build/examples-run/$game)"
    (cd "$out/$game" && "$bin/agipng/agipng" --priority --animate -o png pic/PIC.* view/VIEW.*)
    (cd "$out/$game" && find png -type f -printf '%p\t%s bytes\n' | sort)
done

echo "== agitext export (in build/examples-run/v2): the first entries of messages.pot"
(cd "$out/v2" && "$bin/agitext/agitext" export)
sed -n '1,40p' "$out/v2/messages.pot"

echo "== agilogic decompile, then compile (in build/examples-run/v2): logic 1's source"
(cd "$out/v2" && cp -R lgc lgc.extracted && "$bin/agilogic/agilogic" decompile)
cat "$out/v2/src/logic.1.txt"
(cd "$out/v2" && "$bin/agilogic/agilogic" compile && diff -r lgc.extracted lgc &&
    echo "every logic compiled back byte for byte")

echo "== agimidi, then agimidi import (in build/examples-run/v3): sound 1 as MIDI and back"
(cd "$out/v3" && "$bin/agimidi/agimidi" -o midi snd/SND.* && cp midi/SND.1.mid . &&
    "$bin/agimidi/agimidi" import -o SND.1.back SND.1.mid && cmp snd/SND.1 SND.1.back &&
    echo "sound 1 came back byte for byte")
