#!/usr/bin/env bash
# Checks the Debian package that `tools/kadrelo.sh package` made:
#   tools/check-package.sh [build/dtkadrelo_<version>_<arch>.deb]
# its desktop entry and AppStream data are valid, its dependencies were found
# from the program's libraries, it installs with apt, the installed program
# starts for a user it has never seen and makes that user's data folder, and
# removing the package leaves the user's databases. The package is removed
# again at the end. Installs the validators when missing.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
deb=${1:-$(ls -t "$root"/build/dtkadrelo_*.deb | head -n 1)}
deb=$(realpath "$deb")
id=pl.dorvat.Kadrelo

sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
missing=()
for p in desktop-file-utils appstream; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

work=$(mktemp -d)
program=""
cleanup() {
    [ -n "$program" ] && kill "$program" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "check-package: $*" >&2
    exit 1
}

echo "== $deb"
dpkg-deb -x "$deb" "$work/content"
desktop-file-validate "$work/content/usr/share/applications/$id.desktop"
appstreamcli validate --no-net "$work/content/usr/share/metainfo/$id.metainfo.xml"
for file in usr/bin/DtKadrelo usr/share/dtkadrelo/Databases/Empty/baza.mbd usr/share/dtkadrelo/BazaXml.file \
            usr/share/dtkadrelo/Docs/Help.pdf usr/share/icons/hicolor/scalable/apps/$id.svg; do
    [ -f "$work/content/$file" ] || fail "the package lacks /$file"
done

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# The names alone, one a line, versions left out.
names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*//; s/ //g')
for p in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libsqlcipher0 \
         libpugixml1v5 zlib1g fonts-dejavu-core fonts-dejavu-extra qt6-translations-l10n; do
    grep -qxF "$p" <<<"$names" || fail "the package does not depend on $p"
done

DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "$deb"
dpkg-query -W -f='${Status}\n' dtkadrelo | grep -q "install ok installed" || fail "not installed"

# A user the program has never seen: an empty home, a runtime folder of its own.
home=$work/home
runtime=$work/runtime
mkdir -p "$home" "$runtime"
chmod 700 "$runtime"
HOME=$home XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=offscreen /usr/bin/DtKadrelo &
program=$!
data="$home/.local/share/Dorvat Kadrelo"
for _ in $(seq 100); do
    compgen -G "$runtime/DtKadrelo-*.lock" >/dev/null && break
    kill -0 "$program" 2>/dev/null || fail "the installed program ended at start"
    sleep 0.2
done
compgen -G "$runtime/DtKadrelo-*.lock" >/dev/null || fail "the installed program did not start"
[ -d "$data" ] || fail "the installed program made no data folder $data"
kill "$program"
wait "$program" 2>/dev/null || true
program=""

cp /usr/share/dtkadrelo/Databases/Empty/baza.mbd "$data/Grafik.mbd"
DEBIAN_FRONTEND=noninteractive $sudo apt-get remove -y -q dtkadrelo
[ ! -e /usr/bin/DtKadrelo ] || fail "the program stayed after removal"
[ -f "$data/Grafik.mbd" ] || fail "removal took the user's database"
echo "check-package: all checks passed"
