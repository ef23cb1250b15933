#!/usr/bin/env bash
# bench/fenetre.sh [DOSSIER_CONSTRUCTION]: a plate of 32,767 features opened in the window against
# the converter's --dry-run on the same file, and the window's memory over ten opens.
#
# Two plates from generer-features 32767 (seed 1): as generated, and with every 3D_DIR typed to two
# decimals and every 3D_NOR to three (a plate typed with rounded vectors: thousands of frames made
# perpendicular, a log line each). For each: the median wall time of 7 runs of
# `brenvale-convert --dry-run` (the whole process), then `fenetre_banc --ouvertures` (ten opens in
# one window on the offscreen platform: each open timed from the command to its end shown, the
# resident memory after each). Prints the ratios the issue's targets name: window / converter at
# most 1.5, memory after ten opens / after one at most 1.5.
#
# Build first: scripts/build -DBRENVALE_BENCH=ON (fenetre_banc needs the window).
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
construction=${1:-${BRENVALE_BUILD_DIR:-$racine/build}}
convertisseur=$construction/src/cli/brenvale-convert
generateur=$construction/bench/generer-features
banc=$construction/bench/fenetre_banc
for programme in "$convertisseur" "$generateur" "$banc"; do
  if [ ! -x "$programme" ]; then
    echo "fenetre.sh : $programme absent ; construire avec -DBRENVALE_BENCH=ON" >&2
    exit 1
  fi
done
travail=$(mktemp -d "${TMPDIR:-/tmp}/brenvale-fenetre.XXXXXX")
trap 'rm -rf "$travail"' EXIT
export LC_ALL=C QT_QPA_PLATFORM=offscreen

"$generateur" 32767 1 "$travail/plaque.feat"
# Rounded vectors: 3D_DIR to two decimals, 3D_NOR to three.
awk 'BEGIN { FS = OFS = "" }
  /^3D_(DIR|NOR)=/ {
    sub(/\r$/, ""); cle = substr($0, 1, 7); n = split(substr($0, 8), v, ";");
    d = cle == "3D_DIR=" ? 2 : 3; ligne = cle;
    for (i = 1; i <= n; i++) { x = sprintf("%." d "f", v[i]); ligne = ligne (i > 1 ? ";" : "") x }
    print ligne "\r"; next }
  { print }' "$travail/plaque.feat" >"$travail/arrondie.feat"

mediane() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

echo "Machine : $(nproc) cœurs, charge $(cut -d' ' -f1-3 /proc/loadavg)"
for plaque in plaque arrondie; do
  feat=$travail/$plaque.feat
  "$convertisseur" --dry-run "$feat" >/dev/null 2>&1 || true  # warms the caches
  temps=()
  for ((i = 0; i < 7; i++)); do
    debut=${EPOCHREALTIME/[.,]/}
    "$convertisseur" --dry-run "$feat" >/dev/null 2>&1 || true
    fin=${EPOCHREALTIME/[.,]/}
    temps+=("$(((fin - debut) / 1000))")
  done
  conv=$(mediane "${temps[@]}")
  corrections=$("$convertisseur" --dry-run "$feat" 2>/dev/null | grep -c "rendu perpendiculaire" || true)
  echo "== $plaque.feat : $corrections ligne(s) « rendu perpendiculaire » ; --dry-run : $conv ms (médiane de 7)"
  sortie=$("$banc" --ouvertures "$feat" 10 2>/dev/null)
  echo "$sortie"
  fenetre=$(echo "$sortie" | awk '/^médiane/ { print $5 }')
  memoire=$(echo "$sortie" | awk -F': ' '/^médiane/ { print $NF }')
  awk -v f="$fenetre" -v c="$conv" -v m="$memoire" 'BEGIN {
    printf "fenêtre / --dry-run : %.2f (cible : au plus 1,5) ; mémoire après 10 / après 1 : %s (cible : au plus 1,5)\n", f / c, m }'
done
