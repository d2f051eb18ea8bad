#!/usr/bin/env bash
# completion_test.sh COMPLETIONS_DIR
# Sources each bash completion file of COMPLETIONS_DIR in a fresh bash, as bash-completion does,
# and checks what it completes for partial command lines in a folder of sample files: options,
# option arguments, and file names filtered to what each program reads.
set -euo pipefail
completions=$(cd "$1" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir game snd
touch LOGDIR PICDIR GRDIR notes.txt song.vgm theme.snd PIC.1 pic.2 VIEW.3 game.po game.pot \
    words.txt snd/SND.1 snd/readme
head -c 368640 /dev/zero >disk.img
head -c 368639 /dev/zero >short.img

failures=0
# check EXPECTED PROGRAM WORD...: completing the last WORD (possibly empty) of the command line
# "PROGRAM WORD..." offers exactly EXPECTED (space-separated, in any order).
check() {
    local expected=$1 program=$2
    shift 2
    local result
    result=$(bash --norc --noprofile -c '
        source "$1/$2"
        shift 2
        COMP_WORDS=("$@")
        COMP_CWORD=$(($# - 1))
        COMP_LINE="$*"
        COMP_POINT=${#COMP_LINE}
        function=$(complete -p "$1" | sed -E "s/.* -F ([^ ]+) .*/\1/")
        "$function" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "
    ' check "$completions" "$program" "$program" "$@")
    local want
    want=$(printf '%s\n' $expected | sort | tr '\n' ' ')
    if [[ $result != "$want" ]]; then
        echo "FAILED: $program $*|: offers '$result', not '$want'"
        failures=$((failures + 1))
    fi
}

for program in Gravick vollayout Tollisend volbuild agipng agitext agilogic agimidi; do
    [[ -f $completions/$program ]] || { echo "FAILED: no completion file for $program"; failures=$((failures + 1)); continue; }
    check "--help" "$program" --he
    check "--version" "$program" --vers
done

# Gravick: directory files and 360 KB disk images, folders to go into; --help only alone.
check "GRDIR LOGDIR PICDIR disk.img game snd" Gravick ""
check "GRDIR LOGDIR PICDIR disk.img game snd" Gravick LOGDIR ""
check "" Gravick LOGDIR --he
check "disk.img" Gravick di

# vollayout takes nothing else.
check "--help --version" vollayout ""
check "" vollayout --help ""

# Tollisend: options; a sound file, then a VGM file; nothing after --title and --endticks.
check "--loop" Tollisend --lo
check "--endticks --envelopes2 --envelopes3" Tollisend theme.snd --e
check "--nooverwrite --noloop --noenvelopes --nofixstuck" Tollisend --no
check "" Tollisend theme.snd --he
check "theme.snd game snd" Tollisend ""
check "snd/SND.1" Tollisend snd/
check "song.vgm game snd" Tollisend theme.snd ""
check "song.vgm game snd" Tollisend --title "A title" --loop theme.snd ""
check "" Tollisend theme.snd song.vgm ""
check "" Tollisend --title ""
check "" Tollisend theme.snd --endticks ""

# volbuild: options; the prefixes of combined directories after --v3; no file names.
check "--nocompress" volbuild --noc
check "--v3 --volume-size" volbuild --overwrite --v
check "GR" volbuild --v3 ""
check "" volbuild --volume-size ""

# agipng: options; pictures and views; any file after --picture or --view; folders after -o.
check "--picture --priority" agipng --p
check "--cels --charset" agipng --c
check "--scale" agipng --native --sc
check "PIC.1 VIEW.3 pic.2 game snd" agipng ""
all_files="GRDIR LOGDIR PICDIR PIC.1 VIEW.3 disk.img game game.po game.pot notes.txt pic.2
    short.img snd song.vgm theme.snd words.txt"
check "$all_files" agipng --picture ""
check "$all_files" agipng --view --animate ""
check "snd/SND.1 snd/readme" agipng PIC.1 --view snd/
check "game snd" agipng -o ""
check "" agipng --scale ""
check "" agipng PIC.1 --delay ""
# agipng import: first only; its options; cel folders and picture images; any file after -o;
# code pages.
check "import" agipng im
check "--charset --redraw -o" agipng import -
check "game snd" agipng import ""
check "$all_files" agipng import -o ""
check "850 852 866" agipng --charset 8
check "437" agipng import --charset 4

# agitext: the command first; its options; code pages; .po and .pot files.
check "export import" agitext ""
check "import" agitext im
check "--charset -o" agitext export -
check "--charset --dry-run" agitext import -
check "--dry-run" agitext import --d
check "1250 1251 1252" agitext export --charset 12
check "437 850 852 866 1250 1251 1252" agitext import --charset ""
check "game.po game.pot game snd" agitext import ""
check "game game.po game.pot" agitext import --charset 850 ga
check "game.po game.pot game snd" agitext export -o ""
check "" agitext import game.po ""

# agilogic: the command first; its options; the dialects; logic files for decompile, sources for
# compile, folders for decompile's -o.
check "decompile compile check help" agilogic ""
check "--dialect --names --no-names --force -o --help" agilogic decompile -
check "--dialect -Werror --help" agilogic check -
check "txt lgc" agilogic compile --dialect ""
check "game snd" agilogic decompile -o ""
mkdir lg lg/src
touch lg/RM.7 lg/rm.x lg/logic.007 lg/logic.1.txt lg/room.lgc
check "lg/RM.7 lg/src" agilogic decompile lg/
check "lg/logic.007 lg/logic.1.txt lg/room.lgc lg/src" agilogic compile lg/
check "lg/logic.007 lg/logic.1.txt lg/room.lgc lg/src" agilogic check lg/
check "lg/RM.7" agilogic decompile --dialect lgc lg/R

# agimidi: sounds or the command import first; import's options and MIDI files.
touch tune.mid snd/SND.2.mid
check "import" agimidi im
check "snd/SND.1" agimidi snd/
check "snd/SND.1" agimidi snd/SND.1
check "--from --to --voices --no-drums -o" agimidi import -
check "snd/SND.2.mid" agimidi import snd/
check "tune.mid" agimidi import --no-drums tu
check "" agimidi import --voices ""
check "game lg snd" agimidi -o ""

# agipng import: picture images (PIC.n.png, PIC.n.priority.png) among other files.
mkdir art
touch art/PIC.4.png art/pic.5.priority.png art/view.png art/PIC.6
check "art/PIC.4.png art/pic.5.priority.png" agipng import art/

if ((failures > 0)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "every completion file completes as expected"
