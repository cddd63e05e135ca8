#!/usr/bin/env bash
# docrender prints tables wider than the page with every value on the paper:
#   docrender-paper-test.sh CASE SCRATCH RUNNER... -- DOCRENDER
# Each case is a report whose tables lost values on paper one way:
#   long-value    a figure of 160 digits and a path, without blanks, in cells of a table;
#   list-depth    a table of 56-character words in a list four levels deep, and one of 80-character words in a
#                 group of formatting codes with a left indent;
#   column-span   cells spanning three columns that the page cannot show side by side (formatting codes);
#   nested-table  a table of 14 columns in a cell of another, and one of 12 columns inline in a paragraph.
# docrender prints the report through the test print server; Ghostscript reads the characters of the job back with
# their places. Every value of the tables must be on the pages, whole or broken between its characters line below
# line in its column, with the name of its row on its line. Without the test print server the test is skipped
# (exit code 77).
set -euo pipefail
case=$1 scratch=$2
shift 2
runner=()
while [[ $1 != -- ]]; do runner+=("$1"); shift; done
docrender=$2

fail() { echo "FAILED: $*" >&2; exit 1; }

if [[ -z ${WORKBENCH_TEST_PRINT_OUTPUT:-} ]]; then
  echo "no test print server: nothing to print on (scripts/test.sh starts one)"
  exit 77
fi
command -v gs >/dev/null || fail "Ghostscript is not installed (the print server's printer-driver-cups-pdf brings it)"

out="$scratch/docrender-paper-$case"
rm -rf "$out"
mkdir -p "$out"
cd "$out"

# The report of the case, and beside it the values it must show, one "ROW-NAME<tab>VALUE" a line.
python3 - "$case" <<'EOF'
import sys
from xml.sax.saxutils import escape

case = sys.argv[1]
values = []

def word(row, column, length):
    text = f"{row}c{column}-"
    i = 0
    while len(text) < length:
        text += chr(ord('a') + i % 26)
        i += 1
    return text

def table(stem, rows, columns, value):
    """Rows named stem1, stem2, ... of the values value(row name, column), noted as values the pages must show."""
    names = [f"{stem}{r}" for r in range(1, rows + 1)]
    return [(name, [value(name, c) for c in range(1, columns + 1)]) for name in names]

def note(rows, shown=lambda r, c: True):
    for r, (name, cells) in enumerate(rows):
        values.extend((name, cell) for c, cell in enumerate(cells) if shown(r, c))

def report_markup(rows):
    head = "".join(f"<tablecolumnheader>Column {c}</tablecolumnheader>" for c in range(1, len(rows[0][1]) + 1))
    body = "".join("<tablerow><tablecell>" + name + "</tablecell>" +
                   "".join(f"<tablecell>{escape(cell)}</tablecell>" for cell in cells) + "</tablerow>"
                   for name, cells in rows)
    return f"<table><tableheader><tablecolumnheader>Name</tablecolumnheader>{head}</tableheader>{body}</table>"

def codes(rows, element="hvfo_table", first=0, span=1):
    """In formatting codes; every other row joins the cells of span values from the value first on."""
    text = f"<{element}>"
    for r, (name, cells) in enumerate(rows):
        text += f"<hvfo_row><hvfo_flowcell>{name}</hvfo_flowcell>"
        spans = span > 1 and r % 2 == 1
        for c, cell in enumerate(cells):
            if spans and first < c < first + span:
                continue
            text += f"<hvfo_flowcell columnspan='{span}'>" if spans and c == first else "<hvfo_flowcell>"
            text += escape(cell) + "</hvfo_flowcell>"
        text += "</hvfo_row>"
    return text + f"</{element}>"

def raw(formatting_codes):
    return "<hvfo_raw_codes>" + escape(formatting_codes) + "</hvfo_raw_codes>"

short = lambda row, column: f"{row}x{column}v"
if case == "long-value":
    digits = "".join(str((i * 7 + 3) % 10) for i in range(160))
    path = "C:\\Cases\\Kiln-Line-7\\Emission-Estimates\\" + word("row4", 2, 100) + ".nam"
    rows = table("row", 5, 3, lambda row, column: digits if (row, column) == ("row2", 2)
                 else path if (row, column) == ("row4", 2) else f"{row}-{column}")
    note(rows)
    body = report_markup(rows)
elif case == "list-depth":
    listed = table("item", 4, 3, lambda row, column: word(row, column, 56))
    grouped = table("g", 4, 3, lambda row, column: word(row, column, 80))
    note(listed)
    note(grouped)
    body = report_markup(listed)
    for depth in range(4, 0, -1):
        body = f"<unorderedlist><listitem><para>Level {depth}</para>{body}</listitem></unorderedlist>"
    body += raw("<hvfo_blockgroup block_left_indent='+ 1.5 in'>" + codes(grouped) + "</hvfo_blockgroup>")
elif case == "column-span":
    rows = table("spanned", 6, 14, lambda row, column: f"{row}x{column}" + (
        "-of-the-cell-across-three-columns-of-the-table-wider-than-those" if column == 3 else "-value"))
    note(rows, lambda r, c: r % 2 == 0 or c <= 2 or c >= 5)
    body = raw(codes(rows, first=2, span=3))
elif case == "nested-table":
    inner = table("in", 3, 14, short)
    inline = table("il", 2, 12, short)
    note(inner)
    note(inline)
    values.extend([("outer1", "plain1"), ("outer1", "last1"), ("outer3", "plain3"), ("outer3", "last3"),
                   ("outer2", "in1")])
    outer = "<hvfo_table>" + "".join(
        f"<hvfo_row><hvfo_flowcell>outer{r}</hvfo_flowcell><hvfo_blockcell>" +
        (codes(inner) if r == 2 else f"<hvfo_para>plain{r}</hvfo_para>") +
        f"</hvfo_blockcell><hvfo_flowcell>last{r}</hvfo_flowcell></hvfo_row>" for r in range(1, 4)) + "</hvfo_table>"
    body = raw(outer) + raw("<hvfo_para>Before the table " + codes(inline, "hvfo_inlinetable") + " after it.</hvfo_para>")
else:
    sys.exit(f"no case {case}")

with open("report.yam", "w") as report:
    report.write(f'<?xml version="1.0"?>\n<section><title>Values on paper</title>\n{body}\n</section>\n')
with open("values", "w") as listed_values:
    listed_values.writelines(f"{name}\t{value}\n" for name, value in values)
EOF

# The last job goes first, so that this one is seen arriving.
rm -f "$WORKBENCH_TEST_PRINT_OUTPUT"
set +e
"${runner[@]}" "$docrender" report.yam --print >stdout 2>stderr
status=$?
set -e
echo "docrender --print: exit code $status"; cat stdout; cat stderr >&2
[[ $status == 0 ]] || fail "docrender could not print the report"
[[ ! -s stderr ]] || fail "docrender wrote to standard error"

# The test print server's queue writes the job to one file, complete once it ends in "%%EOF".
for ((wait = 0; wait < 300; wait++)); do
  [[ -f $WORKBENCH_TEST_PRINT_OUTPUT ]] && tail -c 200 "$WORKBENCH_TEST_PRINT_OUTPUT" | grep -q '%%EOF' && break
  sleep 0.1
done
tail -c 200 "$WORKBENCH_TEST_PRINT_OUTPUT" | grep -q '%%EOF' || fail "no complete print job arrived"
cp "$WORKBENCH_TEST_PRINT_OUTPUT" printed.ps
gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=txtwrite -dTextFormat=0 -sOutputFile=characters printed.ps

# Every character of the pages with its place, made into words and checked against the values.
python3 - <<'EOF'
import html, re, sys

pages = []
for line in open("characters", encoding="utf-8", errors="replace"):
    if line.startswith("<page"):
        pages.append([])
    span = re.match(r'<span bbox="[^"]*" font="[^"]*" size="([0-9.]+)"', line)
    if span:
        size = float(span.group(1))
    char = re.match(r'<char bbox="([-0-9.]+) ([-0-9.]+) ([-0-9.]+) ([-0-9.]+)" c="(.*)"/>', line)
    if char:
        x0, y, x1, _ = map(float, char.groups()[:4])
        # Ghostscript names the glyph of the hyphen a soft hyphen.
        text = html.unescape(char.group(5)).replace("\u00ad", "-")
        pages[-1].append((y, x0, x1, size, text))

# Characters on one baseline that touch make a word; the device has 300 dots per inch, a point is 25/6 of them.
DOTS_PER_POINT = 300 / 72
words = []
for page in pages:
    page.sort()
    found = []
    for y, x0, x1, size, text in page:
        last = found[-1] if found else None
        if last and abs(last["y"] - y) < 1 and 0 <= x0 - last["x1"] < 0.1 * size * DOTS_PER_POINT:
            last["text"] += text
            last["x1"] = x1
        else:
            found.append({"text": text, "x0": x0, "x1": x1, "y": y, "height": size * DOTS_PER_POINT})
    words.append(found)

def rest_below(page, above, rest):
    """Whether the rest of a value follows below the word above: on the next line down, in its column."""
    if not rest:
        return True
    return any(w["text"] and rest.startswith(w["text"]) and 0 < w["y"] - above["y"] < 2 * above["height"] and
               w["x0"] < above["x1"] and w["x1"] > above["x0"] and rest_below(page, w, rest[len(w["text"]):])
               for w in page)

lost = []
values = [line.rstrip("\n").split("\t") for line in open("values")]
for name, value in values:
    places = [(page, w) for page in words for w in page
              if w["text"] and value.startswith(w["text"]) and rest_below(page, w, value[len(w["text"]):])]
    if not places:
        lost.append(f"{value} on no page")
    elif not any(n["text"] == name and abs(n["y"] - w["y"]) < 0.6 * w["height"] and n["x1"] <= w["x0"] + 1
                 for page, w in places for n in page):
        lost.append(f"{name} {value} apart")
print(f"{len(pages)} pages printed, {len(values) - len(lost)} of {len(values)} values shown beside their rows' names")
for each in lost:
    print("lost:", each)
sys.exit(1 if lost or not values else 0)
EOF
