#!/usr/bin/env bash
# Adds the SHA-256 of every bundled template (resources/Ses/*.fr3) to resources/SablonyDodane.txt:
# the file as it is now and each version of it in the git history. Run it after changing a
# template and commit the list with the template. Lines are never removed: a user's copy of
# any version once shipped is recognised as unedited and replaced by the newer one.
set -euo pipefail
koren=$(cd "$(dirname "$0")/.." && pwd)
seznam=$koren/resources/SablonyDodane.txt

hash_souboru() { sha256sum | cut -c1-64; }

radky() {
  # What the list holds already.
  if [ -f "$seznam" ]; then
    grep -E '^[0-9a-f]{64}  [^/ ]+\.fr3$' "$seznam" || true
  fi
  local git_ok=0
  git -C "$koren" rev-parse --git-dir >/dev/null 2>&1 && git_ok=1
  for f in "$koren"/resources/Ses/*.fr3; do
    local jmeno cesta c
    jmeno=$(basename "$f")
    cesta=resources/Ses/$jmeno
    if [ "$git_ok" = 1 ]; then
      # --follow may go back into another template the file was copied from: those commits
      # have no file of this name and are skipped.
      for c in $(git -C "$koren" log --format=%H --follow -- "$cesta"); do
        if git -C "$koren" cat-file -e "$c:$cesta" 2>/dev/null; then
          echo "$(git -C "$koren" cat-file blob "$c:$cesta" | hash_souboru)  $jmeno"
        fi
      done
    fi
    echo "$(hash_souboru <"$f")  $jmeno"
  done
}

docasny=$(mktemp "$seznam.XXXXXX")
trap 'rm -f "$docasny"' EXIT
{
  cat <<'HLAVA'
# Every version of each bundled template (resources/Ses) that a build has shipped:
# "<sha256 of the file's bytes>  <name>". A user's copy that is one of these is replaced by
# the newer bundled template; any other copy is the user's edit and is never touched.
# After changing a template run scripts/sablony_dodane.sh and commit this file with it;
# never remove a line.
HLAVA
  radky | LC_ALL=C sort -u -k2,2 -k1,1
} >"$docasny"
chmod 0644 "$docasny"
mv "$docasny" "$seznam"
trap - EXIT
echo "$(grep -vc '^#' "$seznam") verzí šablon v ${seznam#"$koren"/}"
