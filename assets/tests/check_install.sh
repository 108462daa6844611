#!/bin/sh
# Installs a build into a fresh prefix and checks the program, its desktop
# entry and its menu icon land where desktops look for them.
# Usage: check_install.sh <cmake> <build dir> <scratch dir>
set -eu
cmake=$1
build=$2
prefix=$3/prefix

rm -rf "$prefix"
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

status=0
check() {
    if [ ! -f "$prefix/$1" ]; then
        echo "missing after install: $1"
        status=1
    fi
}
check bin/trigtest
check share/applications/trigtest.desktop
check share/icons/hicolor/32x32/apps/trigtest.png

if [ -f "$prefix/bin/trigtest" ] && [ ! -x "$prefix/bin/trigtest" ]; then
    echo "bin/trigtest is not executable"
    status=1
fi
if [ -f "$prefix/share/applications/trigtest.desktop" ]; then
    grep -qx 'Exec=trigtest' "$prefix/share/applications/trigtest.desktop" || { echo "desktop entry does not run trigtest"; status=1; }
    grep -qx 'Icon=trigtest' "$prefix/share/applications/trigtest.desktop" || { echo "desktop entry does not name the trigtest icon"; status=1; }
fi
png="$prefix/share/icons/hicolor/32x32/apps/trigtest.png"
if [ -f "$png" ]; then
    # PNG signature, then the IHDR chunk: width and height, 32 each.
    header=$(od -An -tx1 -N24 "$png" | tr -d ' \n')
    if [ "$header" != 89504e470d0a1a0a0000000d494844520000002000000020 ]; then
        echo "trigtest.png is not a 32x32 PNG: $header"
        status=1
    fi
fi
[ $status -eq 0 ] && echo "install layout ok in $prefix"
exit $status
