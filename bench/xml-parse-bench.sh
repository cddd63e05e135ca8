#!/usr/bin/env bash
# XML parse and validation against xmllint on the same generated documents of 1 MB and 10 MB, like for like:
# with a tree against `xmllint --valid --noout`, without one against `xmllint --valid --stream --noout`.
# Prints the ratio of the best times (ours / xmllint; below 1 ours is faster) and of the peak memory each side
# needs beyond its run on the least valid document, and each side's whole peak resident memory.
# Usage: bench/xml-parse-bench.sh [build folder, default build-bench]
set -euo pipefail
source "$(dirname "$0")/bench-common.sh"
bench_build "${1:-$bench_root/build-bench}" RelWithDebInfo xml_parse_bench
ours=$(bench_ours xml_parse_bench)

"$WINE64" "$ours" generate "$(winepath_of "$bench_data")"
# Other work on the machine slows both sides, and not alike (most of the time goes into faulting in fresh memory,
# which a loaded machine slows most): the load is shown beside the figures.
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
declare -A peer_options=([tree]="--valid --noout" [stream]="--valid --stream --noout")

for _ in $(seq "$bench_rounds"); do
  for document in bench-empty bench-1MB bench-10MB; do
    file=$bench_data/$document.xml
    for mode in tree stream; do
      bench_run "$document-$mode" ours "$WINE64" "$ours" "$mode" "$(winepath_of "$file")"
      # shellcheck disable=SC2086
      bench_run "$document-$mode" xmllint xmllint --timing ${peer_options[$mode]} "$file"
    done
  done
done

bench_banner "XML parse + validate"
echo "Load average (1, 5, 15 minutes) before the runs: $load_before; after: $(cut -d' ' -f1-3 /proc/loadavg)."
echo "Memory: peak resident set beyond the same side's run on the least valid document (MB, ratio), then the"
echo "whole peak resident set of each side (peak MB); ours includes wine's own."
echo
printf '%-11s %-7s %9s %9s %7s   %9s %9s %7s   %9s %9s\n' document mode "ours s" "xmllint s" ratio "ours MB" "lint MB" \
  ratio "ours peak" "lint peak"
for document in bench-1MB bench-10MB; do
  for mode in tree stream; do
    name=$document-$mode
    awk -v d="$document" -v m="$mode" -v o="$(bench_best "$name" ours)" -v p="$(bench_best "$name" xmllint)" \
      -v ok="$(bench_least_kb "$name" ours)" -v ok0="$(bench_least_kb "bench-empty-$mode" ours)" \
      -v pk="$(bench_least_kb "$name" xmllint)" -v pk0="$(bench_least_kb "bench-empty-$mode" xmllint)" 'BEGIN {
        om = (ok - ok0) / 1024; pm = (pk - pk0) / 1024
        printf "%-11s %-7s %9.4f %9.4f %7.2f   %9.1f %9.1f %7.2f   %9.1f %9.1f\n", d, m, o, p, o / p, om, pm,
          (pm > 0 ? om / pm : 0), ok / 1024, pk / 1024
      }'
  done
done
