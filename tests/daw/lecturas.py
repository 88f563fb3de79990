"""Checks what sesion.lua printed of Ardour's view of the plug-in.

    lecturas.py LABEL LOG values WHEN ID=VALUE...   the controls' values: each within 0.005, in its own units
                                                    (an ID given twice: its last value)
    lecturas.py LABEL LOG latency SAMPLES            the latency Ardour takes for the plug-in
    lecturas.py LABEL LOG plugin PREFIX              what Ardour loaded (VST3 file, LV2 URI) starts with PREFIX
    lecturas.py LABEL LOG preset URI LABEL           Ardour lists the preset URI under LABEL

Prints one "ok" or "FAIL" line (with what Ardour printed instead) and exits 1 on a failure.
"""
import sys


def lineas(registro, clave):
    with open(registro, errors="replace") as f:
        return [l.rstrip("\n")[len(clave) + 1:] for l in f if l.startswith(clave + " ")]


def valores(registro, cuando, *pares):
    leidas = [l[len(cuando) + 1:] for l in lineas(registro, "values") if l.startswith(cuando + " ")]
    if not leidas:
        return False, f"Ardour printed no values {cuando}"
    leidos = dict(par.split("=") for par in leidas[0].split())
    esperados = dict(par.split("=") for par in pares)
    malos = [f"{id} reads {leidos.get(id, 'nothing')} for {v}" for id, v in esperados.items()
             if leidos.get(id, "none") == "none" or abs(float(leidos[id]) - float(v)) > 0.005]
    return not malos, ", ".join(malos) or " ".join(f"{id}={leidos[id]}" for id in esperados)


def latencia(registro, muestras):
    leidas = lineas(registro, "latency")
    if leidas[:1] != [muestras]:
        return False, f"Ardour takes {leidas[0] if leidas else 'no'} samples of latency, not {muestras}"
    return True, f"latency {muestras}"


def plugin(registro, prefijo):
    cargados = lineas(registro, "plugin")
    if not cargados or not cargados[0].startswith(prefijo):
        return False, f"Ardour loaded {cargados[0] if cargados else 'nothing'}, not {prefijo}"
    return True, f"Ardour loaded {cargados[0]}"


def preset(registro, uri, etiqueta):
    lista = lineas(registro, "preset")
    if f"{uri} {etiqueta}" not in lista:
        return False, f"{uri} not listed as \"{etiqueta}\"; Ardour lists: " + ("; ".join(lista) or "nothing")
    return True, f"{uri} listed as \"{etiqueta}\""


def main():
    etiqueta, registro, clase, *resto = sys.argv[1:]
    bien, texto = {"values": valores, "latency": latencia, "plugin": plugin, "preset": preset}[clase](registro, *resto)
    print(f"{'ok  ' if bien else 'FAIL'} {etiqueta}: {texto}")
    return 0 if bien else 1


if __name__ == "__main__":
    sys.exit(main())
