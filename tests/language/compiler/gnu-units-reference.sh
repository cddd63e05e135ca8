#!/usr/bin/env bash
# Asks GNU units for the value, in SI base units, of every unit of a table of names and GNU expressions, and
# writes one line per unit: name <TAB> factor <TAB> base units in GNU's reduced form ("kg m^2 / s^2"; empty
# for a dimensionless unit).
# Usage: gnu-units-reference.sh <units program> <table> <output>
set -euo pipefail
units_program=$1 table=$2 output=$3
export LC_ALL=C

partial="$output.partial"
: > "$partial"
while IFS=$'\t' read -r name expression; do
  [[ -z "$name" || "$name" == \#* ]] && continue
  # GNU units prints the definition chain and ends with " = <factor> <base units>".
  if ! reduced=$("$units_program" --terse --digits 15 -- "$expression" 2>&1) || [[ "$reduced" == *Unknown* ]]; then
    echo "GNU units cannot read '$expression' (the unit $name): $reduced" >&2
    exit 1
  fi
  value=${reduced##* = }
  factor=${value%% *}
  base=""
  [[ "$value" == *" "* ]] && base=${value#* }
  printf '%s\t%s\t%s\n' "$name" "$factor" "$base" >> "$partial"
done < "$table"
mv "$partial" "$output"
