#!/usr/bin/env bash
# The Debian package as an administrator gets it: built from this build, unpacked into a temporary
# root, its menu entries and metainfo validated, its machine-wide tree set-up tried on a temporary
# folder, and the unpacked study program started offscreen on a temporary data tree.
#
#   tst_package.sh BUILD_DIR
set -euo pipefail
build=$1
skip() { echo "SKIP: $*"; exit 77; }
for tool in cpack dpkg-deb desktop-file-validate appstreamcli getfacl ninja; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
work=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/pkg/*.deb)
root=$work/root
dpkg-deb -x "$deb" "$root"
prefix=$root/opt/lexfolio

# What the program folder must hold: programs, the libraries they load by name, defaults.
for f in Lexfolio lexdic libRegbox64.so libCodexa64.so Pic/SummerSea01.jpg BGM/Quiz_Right01.wav \
         BGM/Quiz_False01.wav BGM/beep.wav Dictionary/Sample_EN-JP.dic share/setup-shared-tree.sh; do
  [ -e "$prefix/$f" ] || fail "missing /opt/lexfolio/$f"
done
[ "$(readlink "$root/usr/bin/lexfolio")" = /opt/lexfolio/Lexfolio ] || fail "lexfolio link"
[ "$(readlink "$root/usr/bin/lexdic")" = /opt/lexfolio/lexdic ] || fail "lexdic link"
if [ -e "$prefix/Markscope" ]; then
  [ "$(readlink "$root/usr/bin/markscope")" = /opt/lexfolio/Markscope ] || fail "markscope link"
  [ -e "$root/usr/share/applications/Markscope.desktop" ] || fail "Markscope.desktop"
fi
if [ -e "$prefix/Lexedit" ]; then
  [ "$(readlink "$root/usr/bin/lexedit")" = /opt/lexfolio/Lexedit ] || fail "lexedit link"
  [ -e "$root/usr/share/applications/Lexedit.desktop" ] || fail "Lexedit.desktop"
fi
for px in 32 48; do
  for icon in Lexfolio Markscope Lexedit; do
    [ -e "$root/usr/share/icons/hicolor/${px}x${px}/apps/$icon.png" ] || fail "icon $icon $px"
  done
done
# Each icon once, in the system's icon theme (none in the program folder).
stray=$(find "$root" -name '*.png' -path '*/icons/*' ! -path "$root/usr/share/icons/*")
[ -z "$stray" ] || fail "icons outside /usr/share/icons: $stray"

# Dependencies from the libraries, and the install script.
depends=$(dpkg-deb -f "$deb" Depends)
case "$depends" in *libqt6widgets6*) ;; *) fail "Depends lacks the Qt libraries: $depends" ;; esac
dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep postinst >/dev/null || fail "no postinst"
# Purge keeps the learners' tree and says where it stays; a plain removal says nothing.
dpkg-deb -e "$deb" "$work/control"
[ -x "$work/control/postrm" ] || fail "no postrm"
grep -Eq 'rm |rmdir|delgroup' "$work/control/postrm" && fail "postrm removes something"
purge=$(sh "$work/control/postrm" purge) || fail "postrm purge"
case "$purge" in *"/srv/Tessel/Lexfolio"*) ;; *) fail "purge does not say where the data stays: $purge" ;; esac
[ -z "$(sh "$work/control/postrm" remove)" ] || fail "postrm remove speaks"

desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "desktop-file-validate"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.xml || fail "appstreamcli validate"

# The package build as the README gives it compiles only what the package installs: every program
# and library it links, every file it makes, is in the package.
source=$(cd "$(dirname "$0")/../.." && pwd)
flags=$(sed -n 's/^ *cmake -S \. -B build-pkg \([^&]*\)&& cmake --build build-pkg.*/\1/p' "$source/README.md")
[ -n "$flags" ] || fail "no package build line in README.md"
# shellcheck disable=SC2086 # the README's flags, split as a shell splits them
cmake -S "$source" -B "$work/pkgbuild" $flags >"$work/pkgbuild.log" 2>&1 || { cat "$work/pkgbuild.log"; fail "configure as the README says"; }
made=$(ninja -C "$work/pkgbuild" -t commands all | grep -oE ' -o [^ ]+' | awk '{print $2}' | grep -v '\.o$' | sort -u)
[ -n "$made" ] || fail "the package build makes nothing"
for out in $made; do
  rel=${out#"$work/pkgbuild/"}
  case "$rel" in bin/*) [ -e "$prefix/${rel#bin/}" ] || fail "the package build makes $rel, which is not installed" ;;
                 *) fail "the package build makes $rel, which is not installed" ;; esac
done

# The machine-wide tree set-up, on a temporary company folder.
sh "$prefix/share/setup-shared-tree.sh" "$work/srv/Tessel" "$prefix"
[ -e "$work/srv/Tessel/Lexfolio/Dictionary/Sample_EN-JP.dic" ] || fail "samples not copied into a new tree"
for d in "$work/srv/Tessel" "$work/srv/Tessel/Lexfolio/Data"; do
  if getent group users >/dev/null; then
    [ "$(stat -c %G "$d")" = users ] || fail "$d not of group users"
    [ -g "$d" ] || fail "$d not setgid"
    [ -k "$d" ] || fail "$d has no sticky bit"
    getfacl -p "$d" 2>/dev/null | grep '^default:group:users:rwx' >/dev/null || fail "$d has no default ACL for users"
  fi
done

# The unpacked study program on a new temporary data tree, as on a machine's first start (it waits
# in the registration dialog; the tree is made before it).
public=$work/public
mkdir -p "$public" "$work/config" "$work/run" "$work/home"
chmod 700 "$work/run"
( cd "$work" && HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/home/data \
    XDG_RUNTIME_DIR=$work/run TESSEL_PUBLIC_DOCUMENTS=$public QT_QPA_PLATFORM=offscreen \
    exec "$prefix/Lexfolio" >"$work/program.log" 2>&1 ) &
pid=$!
for _ in $(seq 1 100); do
  [ -e "$public/Tessel/Lexfolio/Dictionary/Sample_EN-JP.dic" ] && break
  kill -0 "$pid" 2>/dev/null || { cat "$work/program.log"; fail "the unpacked program ended at start"; }
  sleep 0.1
done
[ -e "$public/Tessel/Lexfolio/Dictionary/Sample_EN-JP.dic" ] || fail "the program did not bring its sample dictionary"
sleep 1
kill -0 "$pid" 2>/dev/null || { cat "$work/program.log"; fail "the unpacked program did not keep running"; }
kill "$pid"; wait "$pid" 2>/dev/null || true
# The rights on the tree come through Regbox, loaded from the program's own folder.
if getent group users >/dev/null; then
  getfacl -p "$public/Tessel" 2>/dev/null | grep '^group:users:rwx' >/dev/null || fail "Regbox did not grant the tree's rights"
fi
echo "1 passed, 0 failed"
