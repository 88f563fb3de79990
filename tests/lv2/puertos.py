#!/usr/bin/python3
"""Holds what lilv reads from the bundle to the plug-in's port layout.

    puertos.py LV2INFO_TEXT DESCRIPTION_NTRIPLES HELP_TEXTS FACTORY_PRESETS

LV2INFO_TEXT is what `lv2info URI` prints; DESCRIPTION_NTRIPLES is
`lv2info -p` turned into N-Triples by sordi (for the units, the class, the
literals' datatypes, the comments, the short description and the version,
which lv2info does not print); HELP_TEXTS is what fervox-lv2-ayudas prints
of the parameter table, FACTORY_PRESETS what fervox-presets-fabrica prints of
the factory presets' table (the label is each line's second field). Prints
every difference and fails on any.
"""
import math
import re
import sys

LV2 = "http://lv2plug.in/ns/lv2core#"
UNITS = "http://lv2plug.in/ns/extensions/units#"
RDF = "http://www.w3.org/1999/02/22-rdf-syntax-ns#"
RDFS = "http://www.w3.org/2000/01/rdf-schema#"
DOAP = "http://usefulinc.com/ns/doap#"
ENTERO = "http://www.w3.org/2001/XMLSchema#integer"
AUDIO, CONTROL, ENTRA, SALE = "AudioPort", "ControlPort", "InputPort", "OutputPort"
SIN_MIRAR = object()  # not part of the layout: whatever the bundle says

# index, symbol, kind, direction, designation, (min, max, default), toggled,
# integer, unit
PUERTOS = [
    (0, "entrada_izquierda", AUDIO, ENTRA, SIN_MIRAR, None, False, False, None),
    (1, "entrada_derecha", AUDIO, ENTRA, SIN_MIRAR, None, False, False, None),
    (2, "salida_izquierda", AUDIO, SALE, SIN_MIRAR, None, False, False, None),
    (3, "salida_derecha", AUDIO, SALE, SIN_MIRAR, None, False, False, None),
    (4, "activo", CONTROL, ENTRA, LV2 + "enabled", (0, 1, 1), True, True, None),
    (5, "latencia", CONTROL, SALE, LV2 + "latency", SIN_MIRAR, False, True, SIN_MIRAR),
    (6, "nivel_entrada", CONTROL, SALE, None, SIN_MIRAR, False, False, SIN_MIRAR),
    (7, "nivel_salida", CONTROL, SALE, None, SIN_MIRAR, False, False, SIN_MIRAR),
    (8, "compensacion", CONTROL, SALE, None, SIN_MIRAR, False, False, SIN_MIRAR),
    (9, "drive", CONTROL, ENTRA, None, (0, 30, 12), False, False, "db"),
    (10, "caracter", CONTROL, ENTRA, None, (0, 100, 55), False, True, "pc"),
    (11, "mezcla", CONTROL, ENTRA, None, (0, 100, 100), False, True, "pc"),
    (12, "salida", CONTROL, ENTRA, None, (-24, 12, 0), False, False, "db"),
    (13, "compensar", CONTROL, ENTRA, None, (0, 1, 1), True, True, None),
    (14, "techo", CONTROL, ENTRA, None, (0, 1, 1), True, True, None),
    (15, "calidad", CONTROL, ENTRA, None, (4, 32, 4), False, True, None),
    (16, "exportacion", CONTROL, ENTRA, None, (0, 32, 0), False, True, None),
    (17, "sin_tiempo_real", CONTROL, ENTRA, LV2 + "freeWheeling", (0, 1, 0), True, True, None),
]
# A port's own values, which an integer or toggled port writes as integers.
VALORES = [LV2 + "default", LV2 + "minimum", LV2 + "maximum"]
PUNTOS = {
    "caracter": {12.0: "Suave", 43.0: "Cálido", 75.0: "Duro", 94.0: "Clip"},
    "calidad": {4.0: "x4", 8.0: "x8", 16.0: "x16", 32.0: "x32"},
    "exportacion": {0.0: "Como en vivo", 8.0: "x8", 16.0: "x16", 32.0: "x32"},
}


def leer_lv2info(texto):
    """The header's fields and each port's, as {field: [values]}; scale points apart."""
    cabecera, puertos, actual, campo = {}, {}, None, None
    for linea in texto.splitlines():
        if m := re.fullmatch(r"\tPort (\d+):", linea):
            actual = puertos.setdefault(int(m[1]), {"Scale Points": {}})
            campo = None
        elif m := re.fullmatch(r"\t{1,2}([A-Z][A-Za-z ]*):(?:\s+(.*))?", linea):
            campo = m[1]
            destino = actual if linea.startswith("\t\t") and actual is not None else cabecera
            destino.setdefault(campo, [])
            if m[2]:
                destino[campo].append(m[2].strip())
        elif m := re.fullmatch(r'\t\t\t(\S+) = "(.*)"', linea):
            actual["Scale Points"][float(m[1])] = m[2]
        elif linea.strip() and campo is not None:  # a field's further values
            (actual if linea.startswith("\t\t") and actual is not None else cabecera)[campo].append(linea.strip())
    return cabecera, puertos


def leer_tripletas(texto):
    termino = r'(<[^>]*>|_:\S+|"(?:[^"\\]|\\.)*"(?:\^\^<[^>]*>|@\S+)?)'
    tripletas = []
    for linea in texto.splitlines():
        if m := re.fullmatch(rf"{termino} {termino} {termino} \.", linea.strip()):
            tripletas.append(tuple(t[1:-1] if t.startswith("<") else t for t in m.groups()))
    return tripletas


ESCAPES = {"t": "\t", "b": "\b", "n": "\n", "r": "\r", "f": "\f", '"': '"', "'": "'", "\\": "\\"}


def literal(termino):
    """(text, datatype or None) of an N-Triples literal; None for an IRI or a blank node."""
    m = re.fullmatch(r'"((?:[^"\\]|\\.)*)"(?:\^\^<([^>]*)>|@\S+)?', termino)
    if m is None:
        return None
    texto = re.sub(r"\\(u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8}|.)",
                   lambda e: chr(int(e[1][1:], 16)) if e[1][0] in "uU" else ESCAPES[e[1]], m[1])
    return texto, m[2]


def leer_ayudas(texto):
    """{parameter ID: its help text, or None}, from fervox-lv2-ayudas."""
    ayudas = {}
    for linea in texto.splitlines():
        ident, resto = linea.split("\t", 1)
        ayudas[ident] = resto[1:] if resto.startswith("+") else None
    return ayudas


def por_nodo(tripletas):
    """{subject: {predicate: [objects]}}."""
    nodos = {}
    for s, p, o in tripletas:
        nodos.setdefault(s, {}).setdefault(p, []).append(o)
    return nodos


def valores_enteros(nodos, puerto_de, mal):
    """Every value of an integer or toggled port is written as an integer, as
    tools that read the datatype expect: its default, minimum, maximum and
    scale points."""
    for simbolo, nodo in sorted(puerto_de.items()):
        if not set(nodos[nodo].get(LV2 + "portProperty", [])) & {LV2 + "integer", LV2 + "toggled"}:
            continue
        valores = [(v.removeprefix(LV2), o) for v in VALORES for o in nodos[nodo].get(v, [])]
        valores += [("scale point", o) for punto in nodos[nodo].get(LV2 + "scalePoint", [])
                    for o in nodos.get(punto, {}).get(RDF + "value", [])]
        for campo, o in valores:
            texto, tipo = literal(o) or (o, None)
            if tipo != ENTERO:
                mal(f"{simbolo}: {campo} {texto} is written as {str(tipo).rsplit('#')[-1]}, not as an integer")
        print(f"{simbolo}: {', '.join(f'{c} {literal(o)[0]}' for c, o in valores)} (integers)")


def comentarios(nodos, puerto_de, ayudas, mal):
    """Each port's comment is its parameter's help text in the table, and a
    port with no help text there has none. Every parameter has one, and it
    says what the control does: nothing of the window's mouse gestures,
    which a host's own controls do not have."""
    if not set(ayudas) <= set(puerto_de):
        mal(f"parameters of the table with no port: {sorted(set(ayudas) - set(puerto_de))}")
    if not all(ayudas.values()):
        mal(f"parameters of the table with no help text: {sorted(p for p, a in ayudas.items() if not a)}")
    for simbolo, ayuda in sorted(ayudas.items()):
        if ayuda and re.search(r"\bclic", ayuda, re.IGNORECASE):
            mal(f"{simbolo}: the help text speaks of the window's mouse: {ayuda!r}")
    for simbolo, nodo in sorted(puerto_de.items()):
        vistos = [(literal(o) or (o,))[0] for o in nodos[nodo].get(RDFS + "comment", [])]
        esperados = [ayudas[simbolo]] if ayudas.get(simbolo) is not None else []
        if vistos != esperados:
            mal(f"{simbolo}: comment {vistos}, expected {esperados} (the parameter table's help)")
        elif vistos:
            print(f"{simbolo}: comment {vistos[0]!r}")


def numero_entero(propiedades, clave, mal):
    """The one integer literal of a property, or None."""
    valores = [literal(o) for o in propiedades.get(clave, [])]
    if len(valores) != 1 or valores[0] is None or valores[0][1] != ENTERO:
        mal(f"{clave.removeprefix(LV2)}: {valores}, expected one integer")
        return None
    return int(valores[0][0])


def plugin(nodos, mal):
    """The plug-in's short description, and a version that LV2 tools read as a
    release: a minor version that is even and not zero, and an even micro
    version (an odd one, or minor version zero, marks a development version)."""
    uris = [s for s, props in nodos.items() if LV2 + "Plugin" in props.get(RDF + "type", [])
            and not s.startswith("_:")]
    if len(uris) != 1:
        mal(f"plug-ins described: {uris}")
        return
    propiedades = nodos[uris[0]]
    cortas = [(literal(o) or (o,))[0] for o in propiedades.get(DOAP + "shortdesc", [])]
    largas = [(literal(o) or (o,))[0] for o in propiedades.get(RDFS + "comment", [])]
    if len(cortas) != 1 or not cortas[0].strip() or "\n" in cortas[0]:
        mal(f"short description: {cortas}, expected one line")
    elif len(largas) != 1 or not largas[0].startswith(cortas[0]):
        mal(f"the description {largas} does not open with the short one, {cortas[0]!r}")
    print(f"short description {cortas}")
    menor = numero_entero(propiedades, LV2 + "minorVersion", mal)
    micro = numero_entero(propiedades, LV2 + "microVersion", mal)
    if menor is not None and micro is not None:
        if menor == 0 or menor % 2 or micro % 2:
            mal(f"version {menor}.{micro}: a development version to LV2 tools (a minor version of zero, "
                "or an odd minor or micro version)")
        print(f"version {menor}.{micro}")


def main():
    cabecera, puertos = leer_lv2info(open(sys.argv[1], encoding="utf-8").read())
    tripletas = leer_tripletas(open(sys.argv[2], encoding="utf-8").read())
    ayudas = leer_ayudas(open(sys.argv[3], encoding="utf-8").read())
    presets = {linea.split("\t")[1] for linea in open(sys.argv[4], encoding="utf-8").read().splitlines()}
    fallos = []

    def mal(texto):
        fallos.append(texto)

    clases = {o for s, p, o in tripletas if p == "http://www.w3.org/1999/02/22-rdf-syntax-ns#type"
              and not s.startswith("_:")}
    if LV2 + "DistortionPlugin" not in clases:
        mal(f"the plug-in is not a lv2:DistortionPlugin: {sorted(clases)}")
    if cabecera.get("Name") != ["Fervox 808"]:
        mal(f"name: {cabecera.get('Name')}")
    if cabecera.get("Has latency") != ["yes, reported by port 5"]:
        mal(f"latency: {cabecera.get('Has latency')}")
    if cabecera.get("Required Features"):
        mal(f"required features: {cabecera['Required Features']}")
    if LV2 + "hardRTCapable" not in cabecera.get("Optional Features", []):
        mal(f"not hard real-time capable: {cabecera.get('Optional Features')}")
    if set(cabecera.get("Presets", [])) != presets:
        mal(f"presets: {sorted(cabecera.get('Presets', []))}, not the table's {sorted(presets)}")

    if sorted(puertos) != [p[0] for p in PUERTOS]:
        mal(f"ports {sorted(puertos)}, expected 0 to {len(PUERTOS) - 1}")

    # Units by symbol, from the description's port nodes.
    simbolo_de = {s: o.strip('"') for s, p, o in tripletas if p == LV2 + "symbol"}
    unidades = {simbolo_de[s]: o.removeprefix(UNITS) for s, p, o in tripletas
                if p == UNITS + "unit" and s in simbolo_de}

    for indice, simbolo, clase, sentido, designacion, rango, conmutado, entero, unidad in PUERTOS:
        visto = puertos.get(indice)
        if visto is None:
            continue
        nombre = f"port {indice} ({simbolo})"
        if visto.get("Symbol") != [simbolo]:
            mal(f"{nombre}: symbol {visto.get('Symbol')}")
        tipos = {t.removeprefix(LV2) for t in visto.get("Type", [])}
        if tipos != {clase, sentido}:
            mal(f"{nombre}: types {sorted(tipos)}")
        if designacion is not SIN_MIRAR and visto.get("Designation", [None]) != [designacion]:
            mal(f"{nombre}: designation {visto.get('Designation')}, expected {designacion}")
        if rango is not SIN_MIRAR and rango is not None:
            leido = tuple(float(visto.get(c, ["nan"])[0]) for c in ("Minimum", "Maximum", "Default"))
            if not all(math.isclose(a, b, abs_tol=1e-6) for a, b in zip(leido, rango)):
                mal(f"{nombre}: minimum, maximum, default {leido}, expected {rango}")
        propiedades = {t.removeprefix(LV2) for t in visto.get("Properties", [])}
        if ("toggled" in propiedades) != conmutado or ("integer" in propiedades) != entero:
            mal(f"{nombre}: properties {sorted(propiedades)}")
        if unidad is not SIN_MIRAR and unidades.get(simbolo) != unidad:
            mal(f"{nombre}: unit {unidades.get(simbolo)}, expected {unidad}")
        puntos = visto["Scale Points"]
        esperados = PUNTOS.get(simbolo, {})
        if puntos != esperados and not (conmutado and not esperados):
            mal(f"{nombre}: scale points {puntos}, expected {esperados}")
        print(f"{nombre}: {sorted(tipos)} {visto.get('Designation', [''])[0]} "
              f"{[visto.get(c, ['-'])[0] for c in ('Minimum', 'Maximum', 'Default')]} "
              f"{sorted(propiedades)} {unidades.get(simbolo, '')} {puntos or ''}")

    nodos = por_nodo(tripletas)
    puerto_de = {simbolo: nodo for nodo, simbolo in simbolo_de.items()}
    valores_enteros(nodos, puerto_de, mal)
    comentarios(nodos, puerto_de, ayudas, mal)
    plugin(nodos, mal)

    for f in fallos:
        print("wrong:", f)
    sys.exit(1 if fallos else 0)


if __name__ == "__main__":
    main()
