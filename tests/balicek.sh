#!/usr/bin/env bash
# The Debian package: cpack builds tarvion_<version>_<arch>.deb from the build folder; it
# holds the installed files and depends on the libraries dpkg-shlibdeps found.
# balicek.sh <build folder>
set -euo pipefail
sestaveni=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
chyba() { echo "CHYBA: $*" >&2; exit 1; }

cpack --config "$sestaveni/CPackConfig.cmake" -G DEB -B "$tmp" >"$tmp/cpack.log" 2>&1 ||
  chyba "cpack selhal: $(cat "$tmp/cpack.log")"
deb=$(ls "$tmp"/tarvion_*.deb)
[ "$(dpkg-deb -f "$deb" Package)" = tarvion ] || chyba "balíček se nejmenuje tarvion"
zavislosti=$(dpkg-deb -f "$deb" Depends)
for z in libqt6widgets6 libsqlite3-0 libpq5 libxlsxwriter qt6-qpa-plugins; do
  grep -q "$z" <<<"$zavislosti" || chyba "Depends bez $z: $zavislosti"
done
obsah=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/Tarvion ./usr/lib/tarvion/libtarvion_common.so ./usr/lib/tarvion/libTiskmod.so \
  ./usr/lib/tarvion/libtarvion_postgres.so ./usr/lib/tarvion/libtarvion_xlsx.so \
  ./usr/share/tarvion/Ses/Faktura0.fr3 ./usr/share/tarvion/Dokumentace/Napoveda.html \
  ./usr/share/applications/cz.tarvion.Tarvion.desktop ./usr/share/man/man1/tarvion.1.gz \
  ./usr/share/metainfo/cz.tarvion.Tarvion.metainfo.xml; do
  grep -qx -- "$f" <<<"$obsah" || chyba "v balíčku chybí $f"
done
# Nothing of the build or the tests slips in.
grep -q -e test_ -e build- <<<"$obsah" && chyba "v balíčku je něco z testů: $obsah"
echo "hotovo: $(basename "$deb"), $(grep -c . <<<"$obsah") položek"
