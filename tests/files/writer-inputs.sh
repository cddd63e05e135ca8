# Sourced by the file tests: what the writers they run read, in a folder of the test's own.
#   make_report PARAGRAPHS FILE   writes a report of that many paragraphs, a page of it per twenty or so.
#   writer_inputs SCRATCH SOURCE  copies the example model into SCRATCH/model and the sample report with its
#                                 pictures into SCRATCH/reports, beside a report of several pages, pages.yam; sets
#                                 model and reports to those folders.
make_report() {
  local paragraphs=$1 file=$2 i
  {
    echo '<?xml version="1.0"?>'
    echo '<section><title>Pages</title>'
    for ((i = 1; i <= paragraphs; i++)); do
      echo "<para>Paragraph $i of a report that fills pages: it says little, at some length, so that the pages fill.</para>"
    done
    echo '</section>'
  } >"$file"
}

writer_inputs() {
  model="$1/model"
  cp -r "$2/examples" "$model"
  reports="$1/reports"
  mkdir -p "$reports"
  cp "$2"/tests/documents/samples/{emission-study.yam,plant.png,stack.jpg} "$reports/"
  make_report 60 "$reports/pages.yam"
}
