#!/usr/bin/env bash
# tgz_package_test.sh CPACK CPACK_CONFIG OUT_DIR VERSION PROGRAM...
# Makes the binary TGZ with `cpack -G TGZ` and checks its name (the project's version in it)
# and its files: what `cmake --install` installs, the licence as LICENSE, and none of the
# Debian package's own documents.
set -euo pipefail
cpack=$1 config=$2 out=$3 version=$4
shift 4

rm -rf "$out"
"$cpack" -G TGZ --config "$config" -B "$out" >"$out.log" 2>&1 || { cat "$out.log"; exit 1; }
archive=$(echo "$out"/agitools-"$version"-*.tar.gz)
[[ -f $archive ]] || { ls "$out"; echo "FAILED: no agitools-$version-*.tar.gz"; exit 1; }
top=$(basename "$archive" .tar.gz)

wanted=$(for program in "$@"; do
    echo "$top/bin/$program"
    echo "$top/share/man/man1/$program.1.gz"
    echo "$top/share/bash-completion/completions/$program"
done
echo "$top/share/doc/agitools/README.md"
echo "$top/share/doc/agitools/LICENSE")
actual=$(tar -tzf "$archive" | grep -v '/$' | sort)
if [[ $actual != "$(sort <<<"$wanted")" ]]; then
    diff <(sort <<<"$wanted") <(echo "$actual") || true
    echo "FAILED: the archive's files (< expected, > in the archive)"
    exit 1
fi
echo "$archive: $(wc -l <<<"$actual") files as expected"
