#!/usr/bin/env bash
# docrender on reports whose pictures ask the most of it:
#   docrender-pictures-test.sh CASE SAMPLES SCRATCH RUNNER... -- DOCRENDER
# extreme-sizes: pictures of 65,535 pixels by 1 and 1 by 65,535 (BMP, and the wide one as the JPEG that the HTML
# export writes of it), of 40,000 by 3, of 70,000 by 2 (longer than a JPEG file holds) and of 1 by 1, each drawn
# resampled and not, in boxes of ordinary, tiny and huge sizes. Every output renders with exit code 0 and nothing on standard error: the page images, the HTML page
# with its images, the text and, when the test print server runs, the printed pages. A failed assertion is a
# message and exit code 1, so it fails the test.
# accented-name: a web page named "Bild é.html" refers to its image as the browser finds it on disk: the file's name
# in UTF-8, escaped ("Bild%20%C3%A9_Image_1.jpg"), while the file keeps the name it was given.
set -euo pipefail
case=$1 samples=$2 scratch=$3
shift 3
runner=()
while [[ $1 != -- ]]; do runner+=("$1"); shift; done
docrender=$2
# Wine makes the Windows command line of the Unix arguments in the locale's encoding: UTF-8, whatever the caller's.
export LC_ALL=C.UTF-8

fail() { echo "FAILED: $*" >&2; exit 1; }

out="$scratch/docrender-pictures-$case"
rm -rf "$out"
mkdir -p "$out"
cd "$out"

# Runs docrender with the arguments; it must succeed and say nothing on standard error.
render() {
  set +e
  "${runner[@]}" "$docrender" "$@" >stdout 2>stderr
  local status=$?
  set -e
  echo "docrender $*: exit code $status"
  cat stdout
  cat stderr >&2
  [[ $status == 0 ]] || fail "docrender $* exited with $status"
  [[ ! -s stderr ]] || fail "docrender $* wrote to standard error"
}

report() {
  printf '<?xml version="1.0"?>\n<section><title>%s</title>\n%s\n</section>\n' "$1" "$2"
}

case $case in
  extreme-sizes)
    # 24-bit BMP files: NAME:WIDTH:HEIGHT, red on the first half of the long side, blue on the rest.
    python3 - wide.bmp:65535:1 tall.bmp:1:65535 long.bmp:40000:3 vast.bmp:70000:2 dot.bmp:1:1 <<'EOF'
import struct, sys
for spec in sys.argv[1:]:
    name, w, h = spec.split(':')
    w, h = int(w), int(h)
    stride = (3 * w + 3) // 4 * 4
    rows = bytearray()
    for y in range(h):
        row = bytearray()
        for x in range(w):
            first = 2 * x < w if w >= h else 2 * y < h
            row += b'\x00\x00\xff' if first else b'\xff\x00\x00'
        rows += row + b'\x00' * (stride - 3 * w)
    head = struct.pack('<2sIHHI', b'BM', 54 + len(rows), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    open(name, 'wb').write(head + info + rows)
EOF
    # The wide picture as a JPEG file: the one the HTML export writes of it at its natural size.
    report "The wide picture" '<para><img src="wide.bmp" resample="false"/></para>' >wide-jpeg.yam
    render wide-jpeg.yam --html wide-jpeg.html
    mv wide-jpeg_Image_1.jpg wide.jpg
    [[ $(head -c 3 wide.jpg | od -An -tx1 | tr -d ' ') == ffd8ff ]] || fail "the HTML export wrote no JPEG file"

    body=""
    for picture in wide.bmp wide.jpg tall.bmp long.bmp vast.bmp dot.bmp; do
      for resample in true false; do
        for box in 'width="40 mm"' 'height="40 mm"' 'width="40 mm" height="0.01 mm"' 'width="0.01 mm"' \
                   'width="100000 mm"' 'width="100000 mm" height="100000 mm"'; do
          body+="<para>$picture, $box: <img src=\"$picture\" resample=\"$resample\" $box/></para>"$'\n'
        done
      done
    done
    report "Pictures of extreme sizes" "$body" >pictures.yam
    render pictures.yam --pages pages --png --html pictures.html --text pictures.txt
    pages=$(tr -d '\r' <stdout | sed -n 's/^\([0-9][0-9]*\) pages$/\1/p')
    [[ -n $pages && $(ls pages | wc -l) == "$pages" ]] || fail "not every page was written"
    grep -q "dot.bmp, width=\"0.01 mm\"" pictures.txt || fail "the text lacks the last picture's paragraph"
    [[ $(grep -o '<img src=' pictures.html | wc -l) == 72 ]] || fail "the page does not show the 72 pictures"

    if [[ -n ${WORKBENCH_TEST_PRINT_OUTPUT:-} ]]; then
      # The test print server's queue writes the job to one file, complete once it ends in "%%EOF".
      rm -f "$WORKBENCH_TEST_PRINT_OUTPUT"
      render pictures.yam --print
      for ((wait = 0; wait < 300; wait++)); do
        [[ -f $WORKBENCH_TEST_PRINT_OUTPUT ]] && tail -c 200 "$WORKBENCH_TEST_PRINT_OUTPUT" | grep -q '%%EOF' && break
        sleep 0.1
      done
      printed=$(tr -d '\r' <"$WORKBENCH_TEST_PRINT_OUTPUT" | sed -n 's/^%%Pages: \([0-9][0-9]*\)$/\1/p')
      [[ -n $printed && $printed -ge 1 ]] || fail "no complete print job arrived"
      echo "printed $printed pages"
    else
      echo "no test print server: printing is not tried"
    fi
    echo "every output shows the pictures of extreme sizes" ;;

  accented-name)
    cp "$samples/plant.png" .
    report "A picture" '<para><img src="plant.png" width="20 mm"/></para>' >picture.yam
    render picture.yam --html 'Bild é.html'
    [[ -f 'Bild é.html' && -f 'Bild é_Image_1.jpg' ]] || fail "the files are not named as given: $(ls)"
    grep -qF '<img src="Bild%20%C3%A9_Image_1.jpg"' 'Bild é.html' || fail "the page does not refer to its image in UTF-8"
    echo "the page refers to its image by the name on disk" ;;

  *) fail "no case $case" ;;
esac
