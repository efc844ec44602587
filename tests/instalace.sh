#!/usr/bin/env bash
# The installed program: `cmake --install` into a throwaway root, the files a package holds,
# the desktop entry and metainfo valid, and the program started from there with HOME in
# a temporary folder: its data appear in ~/.local/share/Tarvion, a backup is written, a PDF
# prints.
# instalace.sh <build folder>
set -euo pipefail
sestaveni=$1
tmp=$(mktemp -d)
okno=
uklid() {
  [ -n "$okno" ] && kill "$okno" 2>/dev/null && wait "$okno" 2>/dev/null
  chmod -R u+w "$tmp"
  rm -rf "$tmp"
}
trap uklid EXIT
chyba() { echo "CHYBA: $*" >&2; exit 1; }

koren=$tmp/koren
DESTDIR=$koren cmake --install "$sestaveni" --prefix /usr >/dev/null
usr=$koren/usr

ocekavane=(
  bin/Tarvion bin/tarvion
  share/tarvion/Ses/Faktura0.fr3 share/tarvion/Ses/DodaciList.fr3
  share/tarvion/Dokumentace/Napoveda.html share/tarvion/Dokumentace/Instalace.html
  share/applications/cz.tarvion.Tarvion.desktop
  share/icons/hicolor/scalable/apps/cz.tarvion.Tarvion.svg
  share/icons/hicolor/48x48/apps/cz.tarvion.Tarvion.png
  share/icons/hicolor/256x256/apps/cz.tarvion.Tarvion.png
  share/metainfo/cz.tarvion.Tarvion.metainfo.xml
  share/man/man1/tarvion.1.gz
)
for k in common settings db cli invoices isdoc report documents ui windows pdf; do
  ocekavane+=("lib/tarvion/libtarvion_$k.so")
done
ocekavane+=(lib/tarvion/libTiskmod.so)
for f in "${ocekavane[@]}"; do
  [ -e "$usr/$f" ] || chyba "chybí $f"
done
[ "$(ls "$usr/share/tarvion/Ses" | wc -l)" -eq "$(ls "$(dirname "$0")/../resources/Ses" | wc -l)" ] ||
  chyba "share/tarvion/Ses nemá všechny dodané šablony"

desktop-file-validate "$usr/share/applications/cz.tarvion.Tarvion.desktop"
appstreamcli validate --no-net "$usr/share/metainfo/cz.tarvion.Tarvion.metainfo.xml" >/dev/null ||
  chyba "metainfo neprošlo appstreamcli validate"
man=$(zcat "$usr/share/man/man1/tarvion.1.gz")
grep -q -- '\\-\\-backup' <<<"$man" || chyba "man bez --backup"

# The libraries come from the installed folder, by the program's RUNPATH.
# (Outputs are read whole: grep -q stopping early would break the pipe under pipefail.)
knihovny=$(ldd "$usr/bin/Tarvion")
grep -q "not found" <<<"$knihovny" && chyba "nenalezené knihovny: $knihovny"
grep -q "$usr/bin/../lib/tarvion/libtarvion_common.so" <<<"$knihovny" ||
  chyba "libtarvion_common.so se nebere z lib/tarvion"

# As a user starts it: an empty home, the installed folder read-only.
chmod -R a-w "$koren"
domov=$tmp/domov
mkdir -p "$domov"
export HOME=$domov QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
unset XDG_DATA_HOME TARVION_DATA
data=$domov/.local/share/Tarvion
cd "$tmp"

pomoc=$("$usr/bin/tarvion" --help)
grep -qx "Složka dat nyní: $data" <<<"$pomoc" || chyba "--help neukazuje $data: $pomoc"

# The option and the variable point elsewhere; the option wins.
pomoc=$("$usr/bin/Tarvion" --data-dir "$tmp/jinde" --help)
grep -qx "Složka dat nyní: $tmp/jinde" <<<"$pomoc" || chyba "--data-dir se nepoužil"
pomoc=$(TARVION_DATA=$tmp/promenna "$usr/bin/Tarvion" --help)
grep -qx "Složka dat nyní: $tmp/promenna" <<<"$pomoc" || chyba "TARVION_DATA se nepoužila"
pomoc=$(TARVION_DATA=$tmp/promenna "$usr/bin/Tarvion" --help --data-dir="$tmp/jinde")
grep -qx "Složka dat nyní: $tmp/jinde" <<<"$pomoc" || chyba "--data-dir nemá přednost před TARVION_DATA"

"$usr/bin/Tarvion" >"$tmp/okno.log" 2>&1 &
okno=$!
for _ in $(seq 300); do  # up to 30 s: a sanitizer build starts slowly
  [ -s "$data/Tarvion.mdb" ] && break
  sleep 0.1
done
[ -s "$data/Tarvion.mdb" ] || chyba "databáze nevznikla v $data: $(cat "$tmp/okno.log")"
for s in "$usr"/share/tarvion/Ses/*.fr3; do
  cmp -s "$s" "$data/Ses/$(basename "$s")" || chyba "šablona $(basename "$s") není v $data/Ses"
done

# A backup while the window holds the folder.
"$usr/bin/Tarvion" --backup "$tmp/zaloha.mdb" >/dev/null
[ "$(head -c 15 "$tmp/zaloha.mdb")" = "SQLite format 3" ] || chyba "záloha není databáze"
kill "$okno"
wait "$okno" 2>/dev/null || true
okno=

# A PDF from the installed program's templates in the home folder.
: >"$data/Tarvion.ini"
sqlite3 "$data/Tarvion.mdb" \
  "INSERT INTO Faktura (Cislo, Castka, Nazev1, FormaUhrady) VALUES ('20240001', 0, 'Alfa', 'PP')"
"$usr/bin/Tarvion" --pdf 20240001 --output "$tmp/faktura.pdf" >/dev/null
text=$(pdftotext "$tmp/faktura.pdf" -)
grep -q 20240001 <<<"$text" || chyba "PDF faktury 20240001 se nevytisklo"

[ -z "$(find "$koren" -newer "$tmp/okno.log" -print -quit)" ] || chyba "program zapisoval do instalace"
echo "hotovo: $(find "$usr" -type f | wc -l) souborů, data v $data"
