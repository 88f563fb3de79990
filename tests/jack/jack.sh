#!/usr/bin/env bash
# The standalone program on JACK, under a private jackd with the dummy driver (48
# kHz, periods of 256) and a virtual X server. With no settings of its own, the
# program starts on JACK by itself: its client "Fervox 808" shows in_1, in_2,
# out_1 and out_2, and neither they nor the server's own ports are connected to
# anything. A client of the test's own (cliente.py) plays a signal through it and
# records it: that must be fervox-render --raw --fade-in of the signal, the 61
# samples of latency included (comparar.py). SIGTERM ends it with status 0, and
# its ports go.
#
#   jack.sh STANDALONE RENDERER WORK_FOLDER
set -euo pipefail

if [ -z "${FERVOX_EN_XVFB:-}" ]; then
    FERVOX_EN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi

programa="$1"
render="$2"
tmp="$3"
aqui="$(cd "$(dirname "$0")" && pwd)"
cliente="Fervox 808"
puertos=(in_1 in_2 out_1 out_2)
rm -rf "$tmp"
mkdir -p "$tmp"

# The program's settings (its audio device, the window's zoom) in a home of the
# run's own: the user's are never read or touched.
export HOME="$tmp/casa" XDG_CONFIG_HOME="$tmp/casa/.config"
mkdir -p "$XDG_CONFIG_HOME"
export JACK_DEFAULT_SERVER="fervox-autonomo-$$" JACK_NO_AUDIO_RESERVATION=1

pid_jackd=""
pid_programa=""
terminar() {
    [ -z "$pid_programa" ] || { kill "$pid_programa" 2>/dev/null || true; wait "$pid_programa" 2>/dev/null || true; }
    [ -z "$pid_jackd" ] || { kill "$pid_jackd" 2>/dev/null || true; wait "$pid_jackd" 2>/dev/null || true; }
}
trap terminar EXIT

timeout 120 jackd --no-realtime -d dummy --rate 48000 --period 256 >"$tmp/jackd.txt" 2>&1 &
pid_jackd=$!
jack_wait --wait --timeout 10 >/dev/null 2>&1 || { cat "$tmp/jackd.txt"; exit 1; }

# puertos_de_cliente: the client's ports, one a line, as JACK lists them.
puertos_de_cliente() {
    jack_lsp 2>/dev/null | sed -n "s/^$cliente://p"
}

"$programa" >"$tmp/programa.txt" 2>&1 &
pid_programa=$!
for intento in $(seq 100); do
    kill -0 "$pid_programa" 2>/dev/null || { echo "the program has stopped:" >&2; cat "$tmp/programa.txt" >&2; exit 1; }
    [ "$(puertos_de_cliente | wc -l)" -lt ${#puertos[@]} ] || break
    [ "$intento" -lt 100 ] || { jack_lsp >&2; echo "no ports of $cliente on JACK after 20 s" >&2; exit 1; }
    sleep 0.2
done
esperados="$(printf '%s\n' "${puertos[@]}")"
[ "$(puertos_de_cliente)" = "$esperados" ] || { jack_lsp >&2; echo "$cliente's ports are not ${puertos[*]}" >&2; exit 1; }
echo "ports: $(puertos_de_cliente | tr '\n' ' ')"

# Give it time to connect anything it would, then: jack_lsp -c lists each port's
# connections indented under it, and there must be none at all.
sleep 1
conexiones="$(jack_lsp -c | grep '^[[:space:]]' || true)"
[ -z "$conexiones" ] || { jack_lsp -c >&2; echo "ports connected at start" >&2; exit 1; }
echo "connections at start: none"

/usr/bin/python3 "$aqui/comparar.py" senal "$tmp/entrada.wav"
"$render" "$tmp/entrada.wav" -o "$tmp/referencia.wav" --raw --fade-in -q
/usr/bin/python3 "$aqui/cliente.py" "$cliente" "$tmp/entrada.wav" "$tmp/grabado.wav"
/usr/bin/python3 "$aqui/comparar.py" comparar "$tmp/grabado.wav" "$tmp/referencia.wav"

kill -TERM "$pid_programa"
for intento in $(seq 100); do
    kill -0 "$pid_programa" 2>/dev/null || break
    [ "$intento" -lt 100 ] || { echo "the program is still running 10 s after SIGTERM" >&2; exit 1; }
    sleep 0.1
done
estado=0
wait "$pid_programa" || estado=$?
pid_programa=""
[ "$estado" -eq 0 ] || { cat "$tmp/programa.txt" >&2; echo "the program ended with status $estado" >&2; exit 1; }
[ -z "$(puertos_de_cliente)" ] || { jack_lsp >&2; echo "$cliente's ports stay after it ended" >&2; exit 1; }
echo "SIGTERM: status 0, ports gone"
