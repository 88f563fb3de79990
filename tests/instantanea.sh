#!/usr/bin/env bash
# The snapshot tool as a user runs it: picture sizes at two scales, options in
# their own units, and usage errors.
#
#   instantanea.sh <fervox-snapshot> <scratch folder> <fervox-render>
set -euo pipefail

programa="$1"
carpeta="$2"
render="$3"
mkdir -p "$carpeta"
export DISPLAY=

"$programa" "$carpeta/uno.png"
"$programa" "$carpeta/dos.png" --scale 2 --set drive=18 --set compensar=0 --peaks 0.5,0.999 \
    --compensation -3.2 --time 2.5
test "$(identify -format '%w %h' "$carpeta/uno.png")" = "900 480"
test "$(identify -format '%w %h' "$carpeta/dos.png")" = "1800 960"
# A zoom multiplies the display's scale.
"$programa" "$carpeta/zoom.png" --zoom 150
"$programa" "$carpeta/zoom-dos.png" --zoom 75 --scale 2
test "$(identify -format '%w %h' "$carpeta/zoom.png")" = "1350 720"
test "$(identify -format '%w %h' "$carpeta/zoom-dos.png")" = "1350 720"

# The input meter at half scale ends about 85.7 px into its track (from x 678, on y 290 at scale 1).
"$programa" "$carpeta/medidor.png" --peaks 0.5,0
dentro=$(convert "$carpeta/medidor.png" -format '%[fx:p{760,290}.r > 0.8 ? 1 : 0]' info:)
fuera=$(convert "$carpeta/medidor.png" -format '%[fx:p{767,290}.r > 0.5 ? 1 : 0]' info:)
test "$dentro" = 1
test "$fuera" = 0

# A saved state shows as the same values set by hand (its preset's name marked
# modified in both), and B in force shows in the A/B pair.
"$render" --drive 25 --mezcla 60 --state-out "$carpeta/estado.fervox"
"$programa" "$carpeta/con-estado.png" --state-in "$carpeta/estado.fervox"
"$programa" "$carpeta/a-mano.png" --set drive=25 --set mezcla=60
test "$(compare -metric AE "$carpeta/con-estado.png" "$carpeta/a-mano.png" null: 2>&1)" = 0
"$programa" "$carpeta/en-b.png" --ab B --set drive=25 --set mezcla=60
test "$(compare -metric AE "$carpeta/en-b.png" "$carpeta/a-mano.png" null: 2>&1)" != 0
printf 'no soy un estado' >"$carpeta/texto.fervox"
for malo in "$carpeta/no-existe.fervox" "$carpeta/texto.fervox" "$carpeta"; do
    if "$programa" "$carpeta/malo.png" --state-in "$malo" 2>/dev/null; then exit 1; else test $? -eq 1; fi
    test ! -e "$carpeta/malo.png"
done

# Usage errors exit with 2, an unknown parameter with 1, and write nothing.
for malo in "--scale" "--scale 0" "--zoom 50" "--zoom 201" "--zoom 1e2x" "--focus 0" "--focus 16" "--focus 2.5" \
    "--ab C" "--ab a" "--state-in" "--type =3" "--set drive" "--peaks 0.5" "--time x" "--bogus"; do
    rm -f "$carpeta/malo.png"
    # shellcheck disable=SC2086
    if "$programa" "$carpeta/malo.png" $malo 2>/dev/null; then exit 1; else test $? -eq 2; fi
    test ! -e "$carpeta/malo.png"
done
if "$programa" "$carpeta/malo.png" --set volumen=3 2>/dev/null; then exit 1; else test $? -eq 1; fi
test ! -e "$carpeta/malo.png"
if "$programa" "$carpeta/malo.png" --type techo 2>/dev/null; then exit 1; else test $? -eq 1; fi # a switch has no field
test ! -e "$carpeta/malo.png"
"$programa" --help | grep -q -- '--compensation'

# The help says the picture's size at scale 1, and lists exactly the options the
# program takes: each one below runs with its value, and no other is listed.
test "$("$programa" --help | grep -o 'PNG of [0-9]*\*S by [0-9]*\*S')" = \
    "PNG of $(identify -format '%w*S by %h*S' "$carpeta/uno.png")"
declare -A valores=([--scale]=0.5 [--zoom]=125 [--focus]=9 [--ab]=B [--state-in]="$carpeta/estado.fervox" [--type]="salida=-3,5 dB" [--set]=mezcla=40 [--peaks]="0.1,0.2" [--compensation]=-1 [--time]=3)
listadas="$("$programa" --help | grep -oE '^  (-[a-z], )?--[a-z-]+' | grep -oE -- '--[a-z-]+' | sort | tr '\n' ' ')"
test "$listadas" = "$(printf '%s\n' "${!valores[@]}" --help | sort | tr '\n' ' ')"
for opcion in "${!valores[@]}"; do
    rm -f "$carpeta/una.png"
    "$programa" "$carpeta/una.png" "$opcion" "${valores[$opcion]}"
    test -s "$carpeta/una.png"
done
for ayuda in -h --help; do
    "$programa" "$ayuda" | grep -q '^usage: fervox-snapshot'
done
