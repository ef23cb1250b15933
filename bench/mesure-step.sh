#!/usr/bin/env bash
# bench/mesure-step.sh [DOSSIER_CONSTRUCTION]: the STEP output against the IGES output. For
# generated FEATURE files of 1,000, 10,000 and 32,767 features, runs brenvale-convert to IGES and
# to STEP one after the other, several times, and gives for each format the median wall time, CPU
# time, peak memory (from /usr/bin/time -v) and output size, and the medians of the ratios
# STEP / IGES of time and of peak memory, each taken pair by pair (the two runs one after the
# other), so that a burst of load from elsewhere spoils one pair instead of biasing every figure.
# Target at the largest size: STEP within 2 x the IGES conversion's time and memory.
#
# Environment: BRENVALE_REPETITIONS (7), BRENVALE_TAILLES ("1000 10000 32767"), BRENVALE_GRAINE (1),
# TMPDIR (where the files are written; use a disk, not a tmpfs, to measure what users get).
# Build first (scripts/build); the build folder is build/ unless named.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
construction=${1:-${BRENVALE_BUILD_DIR:-$racine/build}}
repetitions=${BRENVALE_REPETITIONS:-7}
read -r -a tailles <<<"${BRENVALE_TAILLES:-1000 10000 32767}"
graine=${BRENVALE_GRAINE:-1}

convertisseur=$construction/src/cli/brenvale-convert
generateur=$construction/bench/generer-features
for programme in "$convertisseur" "$generateur"; do
  if [ ! -x "$programme" ]; then
    echo "mesure-step.sh : $programme absent ; construire d'abord (scripts/build)" >&2
    exit 1
  fi
done
if [ ! -x /usr/bin/time ]; then
  echo "mesure-step.sh : /usr/bin/time absent (paquet Debian « time » : scripts/install-deps)" >&2
  exit 1
fi

travail=$(mktemp -d "${TMPDIR:-/tmp}/brenvale-mesure-step.XXXXXX")
trap 'rm -rf "$travail"' EXIT
export SOURCE_DATE_EPOCH=0 LC_ALL=C

# Sets `duree` (wall time in microseconds), `cpu` (user + system, milliseconds) and `pic` (peak
# resident memory, KiB) of the command.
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
printf '%7s %6s %10s %9s %8s %8s %9s %9s\n' features format octets conv_ms cpu_ms pic_Mo \
  temps_x memoire_x
bilan=0
for n in "${tailles[@]}"; do
  feat=$travail/f$n.feat
  "$generateur" "$n" "$graine" "$feat"
  # One run of each beforehand warms the caches and gives the outputs to compare with, under the
  # same name (the STEP header holds it).
  mkdir -p "$travail/reference"
  "$convertisseur" "$feat" "$travail/reference/sortie.igs" >/dev/null
  "$convertisseur" "$feat" "$travail/reference/sortie.stp" >/dev/null
  declare -A t c p
  t=() c=() p=()
  r_temps=() r_memoire=()
  for ((i = 0; i < repetitions; i++)); do
    for format in igs stp; do
      rm -f "$travail/sortie.$format"
      chronometre "$convertisseur" "$feat" "$travail/sortie.$format"
      if ! cmp -s "$travail/sortie.$format" "$travail/reference/sortie.$format"; then
        echo "mesure-step.sh : deux conversions du même fichier diffèrent ($format)" >&2
        exit 1
      fi
      t[$format]+=" $duree"
      c[$format]+=" $cpu"
      p[$format]+=" $pic"
      eval "derniere_duree_$format=$duree derniere_pic_$format=$pic"
    done
    r_temps+=("$(awk -v a="$derniere_duree_stp" -v b="$derniere_duree_igs" 'BEGIN { print a / b }')")
    r_memoire+=("$(awk -v a="$derniere_pic_stp" -v b="$derniere_pic_igs" 'BEGIN { print a / b }')")
  done
  m_rt=$(mediane "${r_temps[@]}")
  m_rm=$(mediane "${r_memoire[@]}")
  for format in igs stp; do
    read -r -a tt <<<"${t[$format]}"
    read -r -a cc <<<"${c[$format]}"
    read -r -a pp <<<"${p[$format]}"
    m_t=$(mediane "${tt[@]}")
    m_c=$(mediane "${cc[@]}")
    m_p=$(mediane "${pp[@]}")
    rapports=("" "")
    if [ "$format" = stp ]; then
      rapports=("$m_rt" "$m_rm")
    fi
    printf '%7d %6s %10d %9.1f %8.0f %8.1f %9s %9s\n' "$n" "$format" \
      "$(stat -c %s "$travail/reference/sortie.$format")" \
      "$(awk -v v="$m_t" 'BEGIN { print v / 1000 }')" "$m_c" \
      "$(awk -v k="$m_p" 'BEGIN { print k / 1024 }')" "${rapports[0]}" "${rapports[1]}"
  done
  dernier_temps=$m_rt
  derniere_memoire=$m_rm
  rm -rf "$travail/reference" "$travail/sortie.igs" "$travail/sortie.stp" "$feat"
done
dernier=${tailles[${#tailles[@]} - 1]}
echo "STEP / IGES à $dernier features : temps $dernier_temps, mémoire $derniere_memoire (cible : au plus 2)"
if awk -v r="$dernier_temps" 'BEGIN { exit !(r > 2) }'; then
  echo "  MANQUÉ : STEP au-delà de deux fois le temps de l'IGES" >&2
  bilan=1
fi
if awk -v r="$derniere_memoire" 'BEGIN { exit !(r > 2) }'; then
  echo "  MANQUÉ : STEP au-delà de deux fois la mémoire de l'IGES" >&2
  bilan=1
fi
exit $bilan
