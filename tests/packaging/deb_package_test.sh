#!/usr/bin/env bash
# deb_package_test.sh CPACK CPACK_CONFIG OUT_DIR VERSION PROGRAM...
# Makes the Debian package with `cpack -G DEB` from the build whose CPackConfig.cmake is given,
# into OUT_DIR, and checks with dpkg-deb its name, its files and its control fields: every
# listed program in /usr/bin with its compressed manual page (showing VERSION) and its bash
# completion, the Debian copyright file and changelog, dependencies found by dpkg-shlibdeps
# (Debian's dpkg-dev, which CMake finds before it adds this test).
set -euo pipefail
cpack=$1 config=$2 out=$3 version=$4
shift 4
programs=("$@")

failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

rm -rf "$out"
"$cpack" -G DEB --config "$config" -B "$out" >"$out.log" 2>&1 || {
    cat "$out.log"
    fail "cpack -G DEB"
    exit 1
}
arch=$(dpkg --print-architecture)
deb=$out/agitools_${version}_${arch}.deb
if [[ ! -f $deb ]]; then
    ls "$out"
    fail "no $deb"
    exit 1
fi

# The files (not folders) of the package, against what the list of programs calls for.
expected=(./usr/share/doc/agitools/README.md ./usr/share/doc/agitools/copyright
          ./usr/share/doc/agitools/changelog.Debian.gz)
for program in "${programs[@]}"; do
    expected+=("./usr/bin/$program" "./usr/share/man/man1/$program.1.gz"
               "./usr/share/bash-completion/completions/$program")
done
actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $1, $2, $6}' | sort)
wanted=$(for file in "${expected[@]}"; do
    case $file in
        ./usr/bin/*) echo "-rwxr-xr-x root/root $file" ;;
        *) echo "-rw-r--r-- root/root $file" ;;
    esac
done | sort)
if [[ $actual != "$wanted" ]]; then
    diff <(echo "$wanted") <(echo "$actual") || true
    fail "the package's files (< expected, > in the package)"
fi

field() { dpkg-deb -f "$deb" "$1"; }
check_field() {
    local value
    value=$(field "$1")
    [[ $value =~ $2 ]] || fail "field $1 is '$value', not matching '$2'"
}
check_field Package '^agitools$'
check_field Version "^${version//./\\.}$"
check_field Architecture "^${arch}$"
check_field Section '^utils$'
check_field Priority '^optional$'
check_field Maintainer '^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$'
# dpkg-shlibdeps: the C and C++ runtime the programs are linked with.
check_field Depends '(^|, )libc6 \(>= [0-9.]+\)'
check_field Depends '(^|, )libstdc\+\+6 \(>= [0-9.]+\)'
check_field Installed-Size '^[1-9][0-9]*$'
description=$(field Description)
summary=${description%%$'\n'*}
[[ -n $summary && ${#summary} -le 80 ]] || fail "summary line: '$summary'"
long=${description#*$'\n'}
[[ $long != "$description" && $(wc -l <<<"$long") -ge 3 ]] ||
    fail "no long description: '$description'"
for program in "${programs[@]}"; do
    [[ $long == *"$program"* ]] || fail "the long description does not name $program"
done

# The documents: the manual pages with the project's version, the copyright file in Debian's
# format with the licence, the changelog's newest entry of this version.
tree=$out/tree
dpkg-deb -x "$deb" "$tree"
for program in "${programs[@]}"; do
    title=$(gzip -dc "$tree/usr/share/man/man1/$program.1.gz" | head -n 1)
    [[ $title == ".TH "*"\"agitools $version\""* ]] ||
        fail "$program.1.gz: title line '$title' does not name agitools $version"
done
copyright=$tree/usr/share/doc/agitools/copyright
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "copyright: not in Debian's machine-readable format"
grep -q '^License: Expat$' "$copyright" || fail "copyright: no License: Expat"
grep -q '^ THE SOFTWARE IS PROVIDED "AS IS"' "$copyright" || fail "copyright: no licence text"
newest=$(gzip -dc "$tree/usr/share/doc/agitools/changelog.Debian.gz" | head -n 1)
[[ $newest == "agitools ($version) "* ]] ||
    fail "changelog.Debian.gz: newest entry '$newest' is not of version $version"

if ((failures > 0)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "$deb: $(wc -l <<<"$actual") files, control fields as expected"
