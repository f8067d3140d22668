#!/usr/bin/env bash
# Builds the Debian package from the build folder, unpacks it into a scratch root and runs the
# installed command line from there: the programs, the delivered scripts, the desktop entry and
# the declared dependencies must all be in the package, and a first start must lay the scripts
# into an empty data folder by itself.
set -euo pipefail
BUILD_DIR="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$BUILD_DIR/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1 || { cat "$scratch/cpack.log"; fail "cpack"; }
deb="$(ls "$scratch"/out/*.deb)"
[ "$(echo "$deb" | wc -l)" = 1 ] || fail "expected one package, got: $deb"

info="$(dpkg-deb -f "$deb" Package Depends)"
grep -q '^Package: tavro$' <<<"$info" || fail "package name: $info"
for dep in libqt6core6 libqt6widgets6 libqt6charts6 libsqlite3-0 qt6-qpa-plugins fonts-noto-cjk; do
  grep -q "$dep" <<<"$info" || fail "dependency $dep not declared: $info"
done

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
for f in usr/bin/tavro usr/bin/tavro-cli usr/share/tavro/db/migrate/schema.sql \
         usr/share/applications/tavro.desktop usr/share/icons/hicolor/scalable/apps/tavro.svg \
         usr/share/bash-completion/completions/tavro-cli; do
  [ -e "$root/$f" ] || fail "$f missing from the package"
done
ls "$root"/usr/share/tavro/db/migrate/version/*.sql >/dev/null || fail "no migration scripts in the package"
grep -q '^Name\[zh_CN\]=Tavro 薪酬设计$' "$root/usr/share/applications/tavro.desktop" || fail "desktop entry without its Chinese name"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/tavro.desktop" || fail "desktop entry invalid"
fi

# the first start of the installed program on an empty data folder: no set-up step before it
data="$scratch/data"
out="$(TAVRO_DATA_DIR="$data" "$root/usr/bin/tavro-cli" init 2>&1)" || fail "init from the package: $out"
grep -q '数据库已就绪' <<<"$out" || fail "init said: $out"
[ -f "$data/Tavro/db/migrate/schema.sql" ] || fail "scripts not laid into the data folder"
[ -f "$data/Tavro/db/Tavro.db" ] || fail "no database made"
cmp -s "$root/usr/share/tavro/db/migrate/schema.sql" "$data/Tavro/db/migrate/schema.sql" || fail "schema.sql differs"
id="$(TAVRO_DATA_DIR="$data" "$root/usr/bin/tavro-cli" project-new --name 安装测试 2>&1)" || fail "project-new: $id"
[[ "$id" =~ ^[0-9]+$ ]] || fail "project-new printed: $id"
# the sample engagement comes from the files the package delivers, not from a source tree
sample="$(TAVRO_DATA_DIR="$data" "$root/usr/bin/tavro-cli" project-new --sample 2>&1)" || fail "project-new --sample: $sample"
[ -f "$root/usr/share/tavro/sample/staff.csv" ] || fail "sample files missing from the package"

# a script the user left in the data folder is kept; only missing ones are laid in again
echo "-- kept" >>"$data/Tavro/db/migrate/schema.sql"
rm "$data/Tavro/db/migrate/version/"*.sql
TAVRO_DATA_DIR="$data" "$root/usr/bin/tavro-cli" init >/dev/null 2>&1 || fail "second init"
tail -1 "$data/Tavro/db/migrate/schema.sql" | grep -q -- '-- kept' || fail "an existing script was overwritten"
ls "$data/Tavro/db/migrate/version/"*.sql >/dev/null 2>&1 || fail "missing migration scripts not laid in again"
echo "package ok: $(basename "$deb")"
