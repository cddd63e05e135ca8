#!/usr/bin/env bash
# Writes a large report in the workbench's report dialect, made like the reports the example model's analyses
# write (examples/Reports.tam), for the memory and speed figures of rendering a report: one scenario after another,
# each a section with a heading paragraph, the stream's conditions as a caption over a table of properties, a
# table of pollutants with their figures, the screening of the technologies (a row each, with the reason why one
# does not suit), a caption over a table of costs, a note, a section per technology with a list of its costs, and
# a recommendation with a link and a reference back. Names, numbers and texts vary from scenario to scenario.
# Usage: bench/make-large-report.sh MEGABYTES REPORT.yam    (the report ends at the first scenario past the size)
set -euo pipefail
megabytes=${1:?usage: make-large-report.sh MEGABYTES REPORT.yam}
out=${2:?usage: make-large-report.sh MEGABYTES REPORT.yam}
awk -v limit="$((megabytes * 1024 * 1024))" '
function pick(list, n,    parts, count) { count = split(list, parts, "|"); return parts[n % count + 1] }
# A number of four significant digits, its thousands grouped, as the reports write their figures.
function figure(x,    whole, text) {
  if (x >= 1000) {
    whole = sprintf("%.0f", x); text = ""
    while (length(whole) > 3) { text = "," substr(whole, length(whole) - 2) text; whole = substr(whole, 1, length(whole) - 3) }
    return whole text
  }
  return sprintf(x >= 100 ? "%.1f" : x >= 10 ? "%.2f" : "%.3f", x)
}
function emit(text) { print text; written += length(text) + 1 }
function cell(text) { emit("<tablecell>" text "</tablecell>") }
function header(columns,    parts, count, i) {
  count = split(columns, parts, "|")
  emit("<table>"); emit("<tableheader>")
  for (i = 1; i <= count; ++i)
    emit("<tablecolumnheader horzjust=\x27" (i == 1 ? "left" : "right") "\x27>" parts[i] "</tablecolumnheader>")
  emit("</tableheader>")
}
BEGIN {
  technologies = "Fabric filter|Electrostatic precipitator|Venturi scrubber|Cyclone|Thermal oxidizer|Catalytic oxidizer|Carbon adsorber|Packed tower absorber|Flare|Condenser|Wet electrostatic precipitator|Spray chamber"
  pollutants = "Toluene|Xylene|Benzene|Methanol|Acetone|Styrene|Hexane|Ethyl acetate|Particulate matter|Sulfur dioxide|Hydrogen chloride|Formaldehyde|Methyl ethyl ketone|Trichloroethylene"
  reasons = "the stream is hotter than the fabric can stand|the flow is below the smallest unit made|the required efficiency is out of reach|the dust is too sticky for its collecting surfaces|the organic load is too lean to burn without fuel|the moisture would blind the filter|the pressure drop would exceed the fan|chlorinated compounds would poison the catalyst"
  emit("<?xml version=\"1.0\"?>")
  emit("<section id=\"report\"><title>Control Technology Analysis of the Plant</title>")
  emit("<para>Facility: <bold>Riverside Works</bold>. Prepared on 12/14/2026 at 10:30 with the TAM Workbench, version 3.1.</para>")
  for (s = 1; written < limit; ++s) {
    name = pick("Kiln|Dryer|Coater|Boiler|Reactor vent|Mill|Furnace|Tank farm|Spray booth|Press", s) " " s
    emit("<section id=\"scenario" s "\"><title>Scenario " name "</title>")
    emit("<para>Scenario <italic>" name "</italic>, operated " figure(2000 + (s * 137) % 6760) " hours a year (" \
         pick("continuous|intermittent|seasonal", s) " duty), required reduction " (90 + s % 10) "." (s * 7) % 10 " %.</para>")
    emit("<section><title>Pollutant stream</title>")
    emit("<caption type=\x27table\x27><title>Conditions at the control device inlet</title>")
    header("Property|Value")
    t = 300 + (s * 37) % 500
    emit("<tablerow>"); cell("Temperature"); cell(figure(t) " K (" figure((t - 273.15) * 1.8 + 32) " F)"); emit("</tablerow>")
    emit("<tablerow>"); cell("Pressure"); cell(sprintf("%.3f", 0.9 + (s % 20) / 100) " atm"); emit("</tablerow>")
    emit("<tablerow>"); cell("Flow rate at stream conditions"); cell(figure(5000 + (s * 7919) % 95000) " acfm"); emit("</tablerow>")
    emit("<tablerow>"); cell("Flow rate at standard conditions"); cell(figure(4000 + (s * 6121) % 80000) " scfm"); emit("</tablerow>")
    emit("<tablerow>"); cell("Moisture"); cell(sprintf("%.1f", (s * 3) % 40 / 2) " % by volume"); emit("</tablerow>")
    emit("<tablerow>"); cell("Organic compounds"); cell(figure(10 + (s * 97) % 900) " lb/hr, " figure(100 + (s * 331) % 9000) " ppmv"); emit("</tablerow>")
    emit("</table></caption>")
    emit("</section>")
    emit("<section><title>Pollutants</title>")
    header("Pollutant|Concentration, ppmv|Mass flow, lb/hr|Molecular weight")
    for (p = 0; p < 8; ++p) {
      emit("<tablerow>")
      cell("<italic>" pick(pollutants, s + p) "</italic>")
      cell(figure(1 + ((s + 3) * (p + 11) * 71) % 5000 / 3)); cell(figure(0.1 + ((s + 5) * (p + 7) * 13) % 700 / 7))
      cell(figure(30 + ((s + p) * 17) % 150))
      emit("</tablerow>")
    }
    emit("</table>")
    emit("</section>")
    emit("<section><title>Screening of control technologies</title>")
    emit("<para>Each technology of the library is checked against the stream: its flow range and temperature limit, the efficiency it can reach and the conditions that rule it out.</para>")
    header("Technology|Result")
    for (k = 0; k < 12; ++k) {
      emit("<tablerow>")
      cell("<italic>" pick(technologies, k) "</italic>")
      if ((s + k) % 3 == 0) cell("<bold>applicable</bold>")
      else cell("not applicable: " pick(reasons, s * 5 + k))
      emit("</tablerow>")
    }
    emit("</table>")
    emit("</section>")
    emit("<section><title>Cost estimates</title>")
    emit("<caption type=\x27table\x27><title>Study-level costs of the applicable technologies, annual 2026 dollars</title>")
    header("Technology|Efficiency, %|Capital, $|Annual cost, $/yr|Removed, tons/yr|Cost per ton, $")
    for (k = 0; k < 12; ++k) {
      if ((s + k) % 3 != 0) continue
      emit("<tablerow>")
      cell("<italic>" pick(technologies, k) "</italic>"); cell(sprintf("%.2f", 90 + ((s + k) * 13) % 100 / 10))
      cell(figure(100000 + ((s + 1) * (k + 3) * 104729) % 4000000)); cell(figure(20000 + ((s + 2) * (k + 5) * 7919) % 900000))
      cell(figure(5 + ((s + k) * 31) % 400)); cell(figure(200 + ((s + 3) * (k + 1) * 613) % 20000))
      emit("</tablerow>")
    }
    emit("</table></caption>")
    emit("<note type=\x27important\x27><para>The costs are study estimates, accurate to about &#177;30 %, escalated from 1990 with the Chemical Engineering Plant Cost Index (" \
         figure(700 + s % 100) "). Annual costs include labor, maintenance, utilities, overhead, taxes and insurance, and recovery of the capital at 7.0 % over the equipment life.</para></note>")
    for (k = 0; k < 12; ++k) {
      if ((s + k) % 3 != 0) continue
      emit("<section><title>" pick(technologies, k) "</title>")
      emit("<unorderedlist>")
      emit("<listitem><para>Purchased equipment: $" figure(50000 + ((s + k) * 7331) % 900000) ", times an installation factor of " sprintf("%.2f", 1.5 + (k % 5) / 4) ".</para></listitem>")
      emit("<listitem><para>Utilities: $" figure(1000 + ((s + 2 * k) * 211) % 90000) " a year.</para></listitem>")
      emit("<listitem><para>Capital recovery factor: " sprintf("%.4f", 0.1 + (k % 7) / 100) " over " (10 + k % 15) " years.</para></listitem>")
      emit("</unorderedlist>")
      emit("</section>")
    }
    emit("</section>")
    emit("<section><title>Recommendation</title>")
    emit("<para>The least costly option per ton removed is the <bold>" pick(technologies, 3 * (s % 4)) "</bold>; see <iref target=\"scenario" s "\"/> for the stream it was sized for, and <link target=\"http://example.com/guidance\">the agency guidance</link> for the limits that apply.</para>")
    emit("</section>")
    emit("</section>")
  }
  emit("</section>")
}' >"$out"
