#!/usr/bin/env bash
# bench/mesure.sh [DOSSIER_CONSTRUCTION]: runs brenvale-convert on generated FEATURE files of
# 1,000, 10,000 and 32,767 features and compares each run with the floor program (the least work
# any converter must do for the same number of records) and with cp of the same output.
#
# For each size: the median wall time of the conversion over several runs, its peak memory (from
# /usr/bin/time -v), the output's size and records, and the medians of the ratios conversion/floor
# and conversion/cp, each ratio taken pair by pair (the two runs one after the other), so that a
# burst of load from elsewhere spoils one pair instead of biasing every figure.
#
# Environment: BRENVALE_REPETITIONS (7), BRENVALE_TAILLES ("1000 10000 32767"), BRENVALE_GRAINE (1),
# TMPDIR (where the files are written; use a disk, not a tmpfs, to measure what users get).
# Build first: scripts/build -DCMAKE_BUILD_TYPE=Release -DBRENVALE_BENCH=ON -DBRENVALE_GUI=OFF
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
construction=${1:-${BRENVALE_BUILD_DIR:-$racine/build-bench}}
repetitions=${BRENVALE_REPETITIONS:-7}
read -r -a tailles <<<"${BRENVALE_TAILLES:-1000 10000 32767}"
graine=${BRENVALE_GRAINE:-1}

convertisseur=$construction/src/cli/brenvale-convert
plancher=$construction/bench/plancher
generateur=$construction/bench/generer-features
for programme in "$convertisseur" "$plancher" "$generateur"; do
  if [ ! -x "$programme" ]; then
    echo "mesure.sh : $programme absent ; construire avec -DBRENVALE_BENCH=ON" >&2
    exit 1
  fi
done
if [ ! -x /usr/bin/time ]; then
  echo "mesure.sh : /usr/bin/time absent (paquet Debian « time » : scripts/install-deps)" >&2
  exit 1
fi

travail=$(mktemp -d "${TMPDIR:-/tmp}/brenvale-mesure.XXXXXX")
trap 'rm -rf "$travail"' EXIT
# Reproducible output bytes, and the same on every machine.
export SOURCE_DATE_EPOCH=0 LC_ALL=C

# Runs the command under /usr/bin/time -v; sets `duree` (wall time in microseconds, from bash's
# own clock: /usr/bin/time's is in hundredths), `cpu` (user + system time in milliseconds: on a
# shared machine it tells waiting from working) and `pic` (peak resident memory in KiB).
duree=0
cpu=0
pic=0
chronometre() {
  local debut fin
  debut=${EPOCHREALTIME/[.,]/}
  /usr/bin/time -v -o "$travail/time.txt" "$@" >/dev/null
  fin=${EPOCHREALTIME/[.,]/}
  duree=$((fin - debut))
  pic=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$travail/time.txt")
  cpu=$(awk -F': ' '/User time|System time/ { s += $2 } END { printf "%.0f", s * 1000 }' \
    "$travail/time.txt")
}

mediane() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
    if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo "Machine : $(nproc) cœurs, $(lscpu | awk -F': +' '/Model name/ {print $2; exit}')," \
  "$(free -h | awk '/^Mem:/ {print $2}') de mémoire ; $repetitions mesures par taille ; graine $graine"
printf '%7s %9s %10s %9s %8s %11s %7s %8s %7s %7s %10s %10s\n' \
  features records octets conv_ms cpu_ms plancher_ms cp_ms conv/pl conv/cp pic_Mo \
  pic-sortie us/feature
declare -A us_par_feature
bilan=0
for n in "${tailles[@]}"; do
  feat=$travail/f$n.feat
  "$generateur" "$n" "$graine" "$feat"
  # One run beforehand warms the caches and gives the output whose records the floor formats.
  "$convertisseur" "$feat" "$travail/reference.igs" >/dev/null
  terminaison=$(tail -c 82 "$travail/reference.igs")
  # Terminate record: S, G, D and P counts in columns 1-8, 9-16, 17-24, 25-32, plus itself.
  records=$((10#${terminaison:1:7} + 10#${terminaison:9:7} + 10#${terminaison:17:7} +
    10#${terminaison:25:7} + 1))
  octets=$(stat -c %s "$travail/reference.igs")

  t_conv=() t_cpu=() t_plancher=() t_cp=() r_plancher=() r_cp=() pics=()
  for ((i = 0; i < repetitions; i++)); do
    rm -f "$travail/sortie.igs" "$travail/plancher.out" "$travail/cp.out"
    chronometre "$convertisseur" "$feat" "$travail/sortie.igs"
    conv=$duree
    pics+=("$pic")
    t_cpu+=("$cpu")
    if ! cmp -s "$travail/sortie.igs" "$travail/reference.igs"; then
      echo "mesure.sh : deux conversions du même fichier diffèrent" >&2
      exit 1
    fi
    chronometre "$plancher" "$records" "$travail/plancher.out"
    pl=$duree
    # cp's copy is synced too, as the converter's output and the floor's file are.
    chronometre sh -c 'cp -- "$1" "$2" && sync -- "$2"' cp "$travail/reference.igs" "$travail/cp.out"
    copie=$duree
    t_conv+=("$conv") t_plancher+=("$pl") t_cp+=("$copie")
    r_plancher+=("$(awk -v a="$conv" -v b="$pl" 'BEGIN { print a / b }')")
    r_cp+=("$(awk -v a="$conv" -v b="$copie" 'BEGIN { print a / b }')")
  done
  rm -f "$travail/sortie.igs" "$travail/plancher.out" "$travail/cp.out" "$travail/reference.igs"

  m_conv=$(mediane "${t_conv[@]}")
  m_cpu=$(mediane "${t_cpu[@]}")
  m_pl=$(mediane "${t_plancher[@]}")
  m_cp=$(mediane "${t_cp[@]}")
  m_rpl=$(mediane "${r_plancher[@]}")
  m_rcp=$(mediane "${r_cp[@]}")
  m_pic=$(mediane "${pics[@]}")
  us_par_feature[$n]=$(awk -v t="$m_conv" -v n="$n" 'BEGIN { print t / n }')
  pic_mo=$(awk -v k="$m_pic" 'BEGIN { printf "%.1f", k / 1024 }')
  marge_mo=$(awk -v k="$m_pic" -v o="$octets" 'BEGIN { printf "%.1f", (k * 1024 - o) / 1048576 }')
  printf '%7d %9d %10d %9.1f %8.0f %11.1f %7.1f %8.2f %7.2f %7s %10s %10.2f\n' \
    "$n" "$records" "$octets" "$(awk -v t="$m_conv" 'BEGIN { print t / 1000 }')" "$m_cpu" \
    "$(awk -v t="$m_pl" 'BEGIN { print t / 1000 }')" \
    "$(awk -v t="$m_cp" 'BEGIN { print t / 1000 }')" \
    "$m_rpl" "$m_rcp" "$pic_mo" "$marge_mo" "${us_par_feature[$n]}"
  if awk -v m="$marge_mo" 'BEGIN { exit !(m > 64) }'; then
    echo "  MANQUÉ : pic de mémoire au-delà de la taille de la sortie + 64 Mo" >&2
    bilan=1
  fi
  dernier_rapport=$m_rpl
done

premier=${tailles[0]}
dernier=${tailles[${#tailles[@]} - 1]}
croissance=$(awk -v a="${us_par_feature[$dernier]}" -v b="${us_par_feature[$premier]}" \
  'BEGIN { printf "%.2f", a / b }')
echo "Temps par feature à $dernier / à $premier : $croissance (cible : au plus 1,2)"
echo "Conversion / plancher à $dernier : $dernier_rapport (cible : au plus 2 ; au-delà : 1,2)"
# The goal beyond the targets: at most 0.40 of the floor at the largest size, and the time per
# feature flat (at most 1.1 times) from 10,000 features up when that size was measured.
if awk -v r="$dernier_rapport" 'BEGIN { exit !(r <= 0.40) }'; then
  echo "Objectif conversion / plancher ≤ 0,40 à $dernier : atteint ($dernier_rapport)"
else
  echo "Objectif conversion / plancher ≤ 0,40 à $dernier : non atteint ($dernier_rapport)"
fi
if [ -n "${us_par_feature[10000]:-}" ] && [ "$dernier" != 10000 ]; then
  plat=$(awk -v a="${us_par_feature[$dernier]}" -v b="${us_par_feature[10000]}" \
    'BEGIN { printf "%.2f", a / b }')
  echo "Temps par feature à $dernier / à 10000 : $plat (objectif : au plus 1,1)"
fi
if awk -v c="$croissance" 'BEGIN { exit !(c > 1.2) }'; then
  echo "  MANQUÉ : croissance plus que linéaire" >&2
  bilan=1
fi
if awk -v r="$dernier_rapport" 'BEGIN { exit !(r > 2) }'; then
  echo "  MANQUÉ : conversion au-delà de deux fois le plancher" >&2
  bilan=1
fi
exit $bilan
