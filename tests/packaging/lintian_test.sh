#!/usr/bin/env bash
# lintian_test.sh LINTIAN PACKAGE_DIR VERSION
# Runs lintian (the program LINTIAN) on the Debian package that deb_package_test.sh made. Any error or warning fails
# the test, but one: wrong-name-for-changelog-of-native-package. The package's version is the
# project's own, without a Debian revision, which lintian reads as a package made in Debian
# itself, whose changelog it expects as changelog.gz; this package keeps its Debian changelog
# where packages of other projects keep theirs, changelog.Debian.gz.
set -euo pipefail
lintian=$1 dir=$2 version=$3
deb=$(echo "$dir"/agitools_"$version"_*.deb)
[[ -f $deb ]] || { echo "no package in $dir"; exit 1; }
"$lintian" --fail-on error,warning --display-info --pedantic \
    --suppress-tags wrong-name-for-changelog-of-native-package "$deb"
