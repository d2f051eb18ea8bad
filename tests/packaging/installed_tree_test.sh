#!/usr/bin/env bash
# installed_tree_test.sh BUILD_DIR PREFIX VERSION LOADER PROGRAM...
# `cmake --install BUILD_DIR --prefix PREFIX`, then checks the tree: each listed program runs
# from PREFIX/bin and answers --version, its manual page shows the version, and bash-completion's
# LOADER (where one is given: CMake gives "-", saying so, when bash-completion is missing)
# finds its completion below PREFIX/share by the program's name alone, as it does for a prefix in
# XDG_DATA_DIRS or for ~/.local.
set -euo pipefail
build=$1 prefix=$2 version=$3 loader=$4
shift 4
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for program in "$@"; do
    answer=$("$prefix/bin/$program" --version) || fail "$program --version: status $?"
    [[ $answer == "$program $version" ]] || fail "$program --version: '$answer'"
    title=$(gzip -dc "$prefix/share/man/man1/$program.1.gz" | head -n 1)
    [[ $title == *"\"agitools $version\""* ]] || fail "$program.1.gz: '$title'"
done
installed=$(cd "$prefix/share/bash-completion/completions" && ls | sort | tr '\n' ' ')
wanted=$(printf '%s\n' "$@" | sort | tr '\n' ' ')
[[ $installed == "$wanted" ]] || fail "completions installed: '$installed', not '$wanted'"

if [[ $loader != - ]]; then
    for program in "$@"; do
        found=$(XDG_DATA_DIRS="$prefix/share" PATH="$prefix/bin:$PATH" bash --norc -c '
            source "$1"
            __load_completion "$2" && complete -p "$2"' check "$loader" "$program") || true
        [[ $found == "complete -F "*" $program" ]] ||
            fail "bash-completion does not load the completion of $program: '$found'"
    done
else
    echo "not checked: bash-completion's loading by name (Debian package bash-completion)"
fi

if ((failures > 0)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "installed tree as expected for: $*"
