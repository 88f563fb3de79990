/*
 * Acts as a small LV2 host for tests: it loads one plug-in bundle, runs the plug-in's audio and
 * opens its X11 window as a host would. Mundo reads the bundle with lilv and opens the UI's
 * library; Instancia connects the ports and runs blocks; HiloDeAudio paces those runs from a
 * thread of its own; Ventana embeds the UI in a parent window and plays mouse and keyboard through
 * XTest. A value written by the UI goes into the instance, and the next block passes it to the
 * plug-in. The waits and gestures keep calling the UI's idle function, which gives it its time on
 * the host's side. Mundo must outlive the instances and windows made from it, and an instance must
 * outlive its window and its audio thread.
 */
#include "Anfitrion.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/options/options.h>
#include <lv2/presets/presets.h>

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ventana_lv2
{
using Reloj = std::chrono::steady_clock;

Mapa::Mapa()
{
    // The handle points at this very object and funcionMapa at its member, so a Mapa must stay
    // where it was built: a copy would still refer to the first one.
    mapa.handle = this;
    mapa.map = [] (LV2_URID_Map_Handle h, const char* uri) { return static_cast<Mapa*> (h)->mapear (uri); };
    funcionMapa = { LV2_URID__map, &mapa };
}

LV2_URID Mapa::mapear (const char* uri)
{
    // A plug-in or its window may map from any thread, and all of them must get the same number
    // for a URI.
    const std::lock_guard<std::mutex> cerrojo (mutex);
    // Numbers start at 1, since LV2 keeps 0 for no URID. emplace leaves a known URI's entry alone:
    // after two URIs took 1 and 2, asking for the first again offers 3 and still returns 1.
    return numeros.emplace (uri, (LV2_URID) numeros.size() + 1).first->second;
}

namespace
{
// An absent node reads as an empty string, so callers can compare or store the result without a
// check of their own.
std::string cadena (const LilvNode* n)
{
    return n != nullptr ? lilv_node_as_string (n) : "";
}

// A path from a file URI.
std::string ruta (const LilvNode* uri)
{
    // lilv allocates the parsed path, so it is copied before lilv_free; a URI that is not a file's
    // gives an empty path.
    char* r = lilv_file_uri_parse (lilv_node_as_uri (uri), nullptr);
    std::string resultado = r != nullptr ? r : "";
    lilv_free (r);
    return resultado;
}
} // namespace

// Nothing is thrown: a step that fails leaves its reason in fallo. A bundle that does not load
// stops everything, while one with no X11 UI still has its ports read.
Mundo::Mundo (const std::string& carpetaBundle)
    : mundo (lilv_world_new())
{
    // The bundle's URI must end in a slash, or relative names in its description would resolve
    // against the folder above: "/a/b.lv2" becomes "/a/b.lv2/".
    const std::string carpeta =
        carpetaBundle.empty() || carpetaBundle.back() == '/' ? carpetaBundle : carpetaBundle + "/";
    if (!cargarPlugin (carpeta))
        return;
    leerPuertos();
    const auto binario = buscarVentana();
    if (!uriUi.empty())
        abrirVentana (binario);
}

bool Mundo::cargarPlugin (const std::string& carpeta)
{
    LilvNode* bundle = lilv_new_file_uri (mundo, nullptr, carpeta.c_str());
    lilv_world_load_bundle (mundo, bundle);
    lilv_node_free (bundle);

    const LilvPlugins* todos = lilv_world_get_all_plugins (mundo);
    // Only this bundle was loaded into the world, so plug-ins installed on the system do not enter
    // the count.
    if (lilv_plugins_size (todos) != 1)
    {
        fallo = "the bundle at " + carpeta + " should hold one plug-in";
        return false;
    }
    plug = lilv_plugins_get (todos, lilv_plugins_begin (todos));
    return true;
}

// Fills the per-port vectors, all indexed by the port's number. It appends to three of them, so it
// must run just once per Mundo.
void Mundo::leerPuertos()
{
    const auto n = lilv_plugin_get_num_ports (plug);
    defectos.resize (n);
    minimos.resize (n);
    maximos.resize (n);
    lilv_plugin_get_port_ranges_float (plug, minimos.data(), maximos.data(), defectos.data());
    LilvNode* claseControl = lilv_new_uri (mundo, LV2_CORE__ControlPort);
    LilvNode* claseEntrada = lilv_new_uri (mundo, LV2_CORE__InputPort);
    for (std::uint32_t p = 0; p < n; ++p)
    {
        const LilvPort* puerto = lilv_plugin_get_port_by_index (plug, p);
        control.push_back (lilv_port_is_a (plug, puerto, claseControl));
        entrada.push_back (lilv_port_is_a (plug, puerto, claseEntrada));
        simbolos.push_back (cadena (lilv_port_get_symbol (plug, puerto)));
        // lilv gives NaN where a port declares no default. Zero takes its place because Instancia
        // starts its ports from these values; the minimum and maximum keep their NaN.
        if (std::isnan (defectos[p]))
            defectos[p] = 0.0f;
    }
    lilv_node_free (claseControl);
    lilv_node_free (claseEntrada);
}

std::string Mundo::buscarVentana()
{
    // The X11 window among the plug-in's UIs, and what its description says of the host.
    LilvNode* claseX11 = lilv_new_uri (mundo, LV2_UI__X11UI);
    const std::pair<const char*, std::vector<std::string>*> listas[] = {
        { LV2_CORE__requiredFeature, &requeridas },
        { LV2_CORE__optionalFeature, &opcionales },
        { LV2_CORE__extensionData, &extensiones },
    };
    std::string binario;
    LilvUIs* uis = lilv_plugin_get_uis (plug);
    LILV_FOREACH (uis, i, uis)
    {
        const LilvUI* u = lilv_uis_get (uis, i);
        if (!lilv_ui_is_a (u, claseX11))
            continue;
        const LilvNode* uri = lilv_ui_get_uri (u);
        uriUi = cadena (uri);
        binario = ruta (lilv_ui_get_binary_uri (u));
        carpetaUi = ruta (lilv_ui_get_bundle_uri (u));
        // The UI's details may sit in a file the manifest only points to. Without loading it
        // first, the searches below could find no features or extension data.
        lilv_world_load_resource (mundo, uri);
        for (const auto& [propiedad, lista] : listas)
        {
            LilvNode* p = lilv_new_uri (mundo, propiedad);
            LilvNodes* valores = lilv_world_find_nodes (mundo, uri, p, nullptr);
            LILV_FOREACH (nodes, v, valores)
            lista->push_back (cadena (lilv_nodes_get (valores, v)));
            lilv_nodes_free (valores);
            lilv_node_free (p);
        }
    }
    lilv_uis_free (uis);
    lilv_node_free (claseX11);
    if (uriUi.empty())
        fallo = "the plug-in has no X11 UI";
    return binario;
}

void Mundo::abrirVentana (const std::string& binario)
{
    // RTLD_NOW makes an unresolved symbol fail here, with a message, and not at some later call;
    // RTLD_LOCAL keeps the library's symbols from serving others loaded after it.
    biblioteca = dlopen (binario.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (biblioteca == nullptr)
    {
        fallo = std::string ("dlopen: ") + dlerror();
        return;
    }
    const auto descriptor = reinterpret_cast<LV2UI_DescriptorFunction> (dlsym (biblioteca, "lv2ui_descriptor"));
    // The library lists its descriptors by index until it returns null. A library without the
    // entry function skips the loop and ends in the same failure as one whose URIs do not match.
    for (std::uint32_t i = 0; descriptor != nullptr; ++i)
    {
        const LV2UI_Descriptor* d = descriptor (i);
        if (d == nullptr)
            break;
        if (uriUi == d->URI)
            descriptorUi = d;
    }
    if (descriptorUi == nullptr)
        fallo = binario + " gives no descriptor for " + uriUi;
}

// descriptorUi points into the library, so every window must be closed before dlclose. Freeing the
// world takes the plug-in's data with it.
Mundo::~Mundo()
{
    if (biblioteca != nullptr)
        dlclose (biblioteca);
    lilv_world_free (mundo);
}

// Gives the control values a preset stores, by port symbol. Ports the preset does not mention are
// absent from the map, and a label that matches no preset gives an empty one.
std::map<std::string, float> Mundo::preset (const std::string& etiqueta) const
{
    std::map<std::string, float> valores;
    LilvNode* clase = lilv_new_uri (mundo, LV2_PRESETS__Preset);
    LilvNode* rotulo = lilv_new_uri (mundo, LILV_NS_RDFS "label");
    LilvNode* puertoDe = lilv_new_uri (mundo, LV2_CORE__port);
    LilvNode* simboloDe = lilv_new_uri (mundo, LV2_CORE__symbol);
    LilvNode* valorDe = lilv_new_uri (mundo, LV2_PRESETS__value);
    LilvNodes* presets = lilv_plugin_get_related (plug, clase);
    LILV_FOREACH (nodes, i, presets)
    {
        const LilvNode* p = lilv_nodes_get (presets, i);
        // A preset's label and ports may be in its own file, so it is loaded before either is
        // asked for.
        lilv_world_load_resource (mundo, p);
        LilvNode* r = lilv_world_get (mundo, p, rotulo, nullptr);
        if (cadena (r) == etiqueta)
        {
            // lv2:port [ lv2:symbol "drive" ; pset:value 12.0 ], ...
            LilvNodes* puertos = lilv_world_find_nodes (mundo, p, puertoDe, nullptr);
            LILV_FOREACH (nodes, k, puertos)
            {
                const LilvNode* q = lilv_nodes_get (puertos, k);
                LilvNode* s = lilv_world_get (mundo, q, simboloDe, nullptr);
                LilvNode* v = lilv_world_get (mundo, q, valorDe, nullptr);
                if (s != nullptr && v != nullptr)
                    valores[cadena (s)] = lilv_node_as_float (v);
                lilv_node_free (s);
                lilv_node_free (v);
            }
            lilv_nodes_free (puertos);
        }
        lilv_node_free (r);
    }
    lilv_nodes_free (presets);
    for (auto* n : { clase, rotulo, puertoDe, simboloDe, valorDe })
        lilv_node_free (n);
    return valores;
}

// UINT32_MAX stands for an unknown symbol. The audio thread reads the same value as no automation,
// so a mistyped symbol there automates nothing.
std::uint32_t Mundo::puerto (const char* simbolo) const
{
    LilvNode* s = lilv_new_string (mundo, simbolo);
    const LilvPort* p = lilv_plugin_get_port_by_symbol (plug, s);
    lilv_node_free (s);
    return p != nullptr ? lilv_port_get_index (plug, p) : UINT32_MAX;
}

// Each port has two cells: a plain float in puertos, whose address the plug-in holds, and an
// atomic in valores, which ejecutar copies from or to around each run. The plug-in also keeps the
// addresses of the audio buffers, so none of these vectors may be resized after the ports are
// connected.
Instancia::Instancia (Mundo& m)
    : mundo (m)
    , puertos (m.numPuertos())
    , valores (new std::atomic<float>[m.numPuertos()])
{
    for (auto& canal : entradas)
        canal.assign (bloque, 0.0f);
    for (auto& canal : salidas)
        canal.assign (bloque, 0.0f);

    // The block length through the options, as a host that knows it gives it.
    const LV2_URID entero = m.mapa.mapear (LV2_ATOM__Int);
    // Options carry pointers, not values, so largoDeBloque and this array are members that live as
    // long as the instance. The zeroed entry ends the list.
    opciones = { {
        { LV2_OPTIONS_INSTANCE, 0, m.mapa.mapear (LV2_BUF_SIZE__maxBlockLength), sizeof largoDeBloque, entero,
          &largoDeBloque },
        { LV2_OPTIONS_INSTANCE, 0, m.mapa.mapear (LV2_BUF_SIZE__nominalBlockLength), sizeof largoDeBloque, entero,
          &largoDeBloque },
        { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
    } };
    // Built after opciones, whose address goes into the second feature.
    funciones = { { *m.mapa.funcion(), { LV2_OPTIONS__options, opciones.data() } } };
    const LV2_Feature* lista[] = { &funciones[0], &funciones[1], nullptr };
    lilv = lilv_plugin_instantiate (m.plugin(), frecuencia, lista);
    if (lilv == nullptr)
        return;

    // Ports that are not controls are taken for audio, in index order: the first input gets the
    // left buffer and the second the right, and the outputs likewise. This suits a plug-in whose
    // other ports are just two audio inputs and two audio outputs.
    int audioEntrada = 0, audioSalida = 0;
    for (std::uint32_t p = 0; p < m.numPuertos(); ++p)
    {
        valores[p].store (m.defecto (p));
        puertos[p] = m.defecto (p);
        if (m.esControl (p))
            lilv_instance_connect_port (lilv, p, &puertos[p]);
        else if (m.esEntrada (p) && audioEntrada < 2)
            lilv_instance_connect_port (lilv, p, entradas[(size_t) audioEntrada++].data());
        else if (audioSalida < 2)
            lilv_instance_connect_port (lilv, p, salidas[(size_t) audioSalida++].data());
    }
    lilv_instance_activate (lilv);
}

Instancia::~Instancia()
{
    if (lilv == nullptr)
        return;
    lilv_instance_deactivate (lilv);
    lilv_instance_free (lilv);
}

LV2_Handle Instancia::handle() const
{
    return lilv_instance_get_handle (lilv);
}

// Runs one block; both inputs must hold at least bloque samples. Input controls are read once
// before the run, so a value set while it is under way counts from the next block, and output
// controls are published after it. Relaxed order is enough because each value stands alone and
// announces no other data.
void Instancia::ejecutar (const float* izquierda, const float* derecha)
{
    for (std::uint32_t p = 0; p < mundo.numPuertos(); ++p)
    {
        if (mundo.esControl (p) && mundo.esEntrada (p))
            puertos[p] = valores[p].load (std::memory_order_relaxed);
    }
    std::copy (izquierda, izquierda + bloque, entradas[0].begin());
    std::copy (derecha, derecha + bloque, entradas[1].begin());
    lilv_instance_run (lilv, bloque);
    for (std::uint32_t p = 0; p < mundo.numPuertos(); ++p)
    {
        if (mundo.esControl (p) && !mundo.esEntrada (p))
            valores[p].store (puertos[p], std::memory_order_relaxed);
    }
}

HiloDeAudio::HiloDeAudio (std::vector<Instancia*> i, bool conTono, Automatizacion a)
    : instancias (std::move (i))
    , tono (conTono)
    , automatizacion (a)
{
    // Started in the body, once the members are initialised, because correr uses them at once. The
    // list of instances must not be empty: the checks compare against its first.
    hilo = std::thread ([this] { correr(); });
}

HiloDeAudio::~HiloDeAudio()
{
    // The thread looks at the flag between blocks, so join waits for the block in hand and its
    // pause. Only then may the members and the instances go.
    seguir.store (false);
    hilo.join();
}

// Waits for n blocks more, counted from the call and not from the start. With 50 done and n = 10,
// seeing 53 leaves 7 to go. It gives up only after a second without a single new block, so a slow
// machine that still advances gets all the time it needs.
bool HiloDeAudio::esperarBloques (long n) const
{
    long visto = hechos.load(), falta = n;
    auto ultimo = Reloj::now();
    while (falta > 0)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
        const long ahora = hechos.load();
        if (ahora != visto)
        {
            falta -= ahora - visto;
            visto = ahora;
            ultimo = Reloj::now();
        }
        else if (Reloj::now() - ultimo > std::chrono::seconds (1))
        {
            return false;
        }
    }
    return true;
}

void HiloDeAudio::correr()
{
    constexpr auto n = Instancia::bloque;
    std::vector<float> izquierda (n), derecha (n);
    const auto periodo = std::chrono::duration<double> (n / Instancia::frecuencia);
    auto siguiente = Reloj::now();
    long muestra = 0;
    while (seguir.load())
    {
        // muestra goes on from block to block, which keeps the tone's phase continuous where
        // blocks meet. The right channel is a quarter cycle from the left, so the two differ.
        for (std::uint32_t i = 0; i < n; ++i, ++muestra)
        {
            const double fase = 2.0 * M_PI * 220.0 * (double) muestra / Instancia::frecuencia;
            izquierda[i] = tono ? 0.25f * (float) std::sin (fase) : 0.0f;
            derecha[i] = tono ? 0.25f * (float) std::cos (fase) : 0.0f;
        }
        if (automatizacion.puerto != UINT32_MAX)
        {
            // Alternates two values by count of finished blocks: with bloquesPorValor at 4, blocks
            // 0 to 3 take the first, 4 to 7 the second, and 8 the first again. It must not be
            // zero. Every instance gets the same value before any runs, and it replaces whatever a
            // window wrote to that port.
            const float valor = automatizacion.valores[(hechos.load() / automatizacion.bloquesPorValor) % 2];
            for (auto* instancia : instancias)
                instancia->fijar (automatizacion.puerto, valor);
        }
        for (auto* instancia : instancias)
        {
            const auto inicio = Reloj::now();
            instancia->ejecutar (izquierda.data(), derecha.data());
            // Each instance is timed by itself, so the worst figure is that of one run and not of
            // the whole round.
            const double ms = std::chrono::duration<double, std::milli> (Reloj::now() - inicio).count();
            if (ms > peorMs.load())
                peorMs.store (ms);
        }
        // Finite and silent are judged on the first instance alone, while the others are compared
        // with it bit by bit, so even 0.0 against -0.0 counts as different. With one instance the
        // comparison is with itself and finds nothing.
        bool finita = true, distinta = false, silenciosa = true;
        for (int canal = 0; canal < 2; ++canal)
        {
            const float* primera = instancias.front()->salida (canal);
            for (std::uint32_t i = 0; i < n; ++i)
            {
                finita = finita && std::isfinite (primera[i]);
                silenciosa = silenciosa && primera[i] == 0.0f;
            }
            for (auto* otra : instancias)
                distinta = distinta || std::memcmp (otra->salida (canal), primera, n * sizeof (float)) != 0;
        }
        noFinitos += finita ? 0 : 1;
        distintos += distinta ? 1 : 0;
        silenciosos += silenciosa ? 1 : 0;
        // Raised last, so that a block esperarBloques has seen already has its results in the
        // other counters.
        hechos += 1;

        // The next start is measured from the previous one and not from now, so the time spent
        // processing does not add up as drift.
        siguiente += std::chrono::duration_cast<Reloj::duration> (periodo);
        if (siguiente < Reloj::now())
            siguiente = Reloj::now(); // behind (a loaded machine): no rush to catch up
        std::this_thread::sleep_until (siguiente);
    }
}

// The parent is born at 900 by 480 times the scale if it follows the window, or twice that per
// side if it is fixed: at 1.5, 1350 by 720 or 2700 by 1440. A fixed parent thus leaves room around
// a window of the smaller size.
Ventana::Ventana (Mundo& m, Instancia& i, Display* p, float e, Padre comoPadre, Contenedor c)
    : ancho ((int) std::lround ((c == Contenedor::sigueALaVentana ? 900 : 1800) * e))
    , alto ((int) std::lround ((c == Contenedor::sigueALaVentana ? 480 : 960) * e))
    , mundo (m)
    , instancia (i)
    , pantalla (p)
    , escala (e)
    , contenedor (c)
    , abiertaEn (Reloj::now())
{
    // Its background colour marks what the UI has not painted yet; esperarPintura looks for it.
    // raton adds the same xPadre and yPadre, so the window must stay at that position.
    padre = XCreateSimpleWindow (pantalla, DefaultRootWindow (pantalla), xPadre, yPadre, (unsigned) ancho,
                                 (unsigned) alto, 0, 0, colorPadre);
    XStoreName (pantalla, padre, "Fervox 808 (LV2)"); // WM_NAME, an atom every server has
    if (comoPadre == Padre::deToolkit)
    {
        // What a toolkit's top-level window carries besides: the window manager's protocols.
        Atom cerrar = XInternAtom (pantalla, "WM_DELETE_WINDOW", False);
        XSetWMProtocols (pantalla, padre, &cerrar, 1);
    }
    XMapWindow (pantalla, padre);
    XTestFakeMotionEvent (pantalla, -1, 0, 0, CurrentTime); // the pointer away from the window, in the corner
    // The UI may use a connection of its own, where a parent still waiting in this one's buffer
    // would not exist. The sync makes sure the server has it first.
    XSync (pantalla, False);

    opciones = { {
        { LV2_OPTIONS_INSTANCE, 0, mundo.mapa.mapear (LV2_UI__scaleFactor), sizeof escala,
          mundo.mapa.mapear (LV2_ATOM__Float), &escala },
        { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
    } };
    // The parent's value is the window's number itself, put in the pointer, and not an address.
    // The idle feature carries no data: its presence alone tells the UI that the host will call
    // it.
    funciones = { {
        { LV2_UI__parent, reinterpret_cast<void*> (padre) },
        { LV2_INSTANCE_ACCESS_URI, instancia.handle() },
        { LV2_UI__idleInterface, nullptr },
        { LV2_UI__resize, &avisoDeTamano },
        { LV2_UI__touch, &avisoDeToque },
        *mundo.mapa.funcion(),
        { LV2_OPTIONS__options, opciones.data() },
    } };
    // One place more than there are features; it stays null and ends the list. This array is
    // local, but the features it points at are members.
    std::array<const LV2_Feature*, std::tuple_size<decltype (funciones)>::value + 1> lista {};
    for (size_t i = 0; i < funciones.size(); ++i)
        lista[i] = &funciones[i];

    const auto* d = mundo.descriptorVentana();
    LV2UI_Widget w = nullptr;
    const std::string carpeta = mundo.carpetaVentana();
    const LilvNode* uriPlugin = lilv_plugin_get_uri (mundo.plugin());
    // The UI may write a value or ask for a size before this returns, so all that those callbacks
    // use is ready by now. They get this object as their handle, which is why it must not move.
    ui = d->instantiate (d, lilv_node_as_uri (uriPlugin), carpeta.c_str(), escribir, this, &w, lista.data());
    if (ui == nullptr)
        return;
    widget = (Window) reinterpret_cast<std::uintptr_t> (w);
    if (d->extension_data != nullptr)
    {
        interfazOcio = static_cast<const LV2UI_Idle_Interface*> (d->extension_data (LV2_UI__idleInterface));
        interfazTamano = static_cast<const LV2UI_Resize*> (d->extension_data (LV2_UI__resize));
    }
}

Ventana::~Ventana()
{
    cerrar();
    // A pressed button is the server's state and outlives this window. A test that ends halfway
    // through a drag would otherwise hand it on to the next one.
    if (botonPulsado)
    {
        XTestFakeButtonEvent (pantalla, 1, False, CurrentTime);
        XTestFakeMotionEvent (pantalla, -1, 0, 0, CurrentTime);
    }
    // The parent goes after the UI's cleanup: destroying it destroys its children, and the UI
    // would be left working on a window that is gone.
    XDestroyWindow (pantalla, padre);
    XSync (pantalla, False);
}

// Can be called again, as the destructor does, because ui is null after the first time.
void Ventana::cerrar()
{
    if (ui != nullptr)
        mundo.descriptorVentana()->cleanup (ui);
    ui = nullptr;
    XSync (pantalla, False);
}

// The UI's write callback. Format 0 is LV2's plain float, and only such a write to an input
// control reaches the instance. Every call is recorded, whether accepted or not, with NaN when it
// held no float and with whether it came on the window's own thread.
void Ventana::escribir (LV2UI_Controller c, std::uint32_t puerto, std::uint32_t tamano, std::uint32_t formato,
                        const void* datos)
{
    auto& v = *static_cast<Ventana*> (c);
    float valor = NAN;
    if (formato == 0 && tamano == sizeof (float) && datos != nullptr)
    {
        std::memcpy (&valor, datos, sizeof valor);
        if (puerto < v.mundo.numPuertos() && v.mundo.esControl (puerto) && v.mundo.esEntrada (puerto))
            v.instancia.fijar (puerto, valor); // the host holds it, and the plug-in reads it at the next run()
    }
    v.escrituras.push_back ({ puerto, tamano, formato, valor, std::this_thread::get_id() == v.hiloPropio });
}

// Answers the UI's request for a size. A parent that follows takes it at once. The insistent one
// compares it with the size the host last gave: given 800 by 400 and asked for 900 by 480, it
// notes that it must impose its own. That waits for the next ocio, so the UI is not resized from
// inside its own call. Before any size has been given there is nothing to insist on.
int Ventana::redimensionar (LV2UI_Feature_Handle h, int ancho, int alto)
{
    auto& v = *static_cast<Ventana*> (h);
    v.anchoPedido = ancho;
    v.altoPedido = alto;
    v.tamanosPedidos.emplace_back (ancho, alto);
    if (!v.padreFijo())
        v.tamanoDelPadre (ancho, alto);
    v.insistir = v.contenedor == Contenedor::fijoInsistente && v.tamanoDado.first > 0 &&
                 v.tamanoDado != std::make_pair (ancho, alto);
    return 0;
}

void Ventana::tamanoDelPadre (int a, int h)
{
    ancho = a;
    alto = h;
    XResizeWindow (pantalla, padre, (unsigned) a, (unsigned) h);
    XSync (pantalla, False);
}

// Resizes the parent first and then tells the UI, returning whether it accepted. Sizes X cannot
// hold, such as 0, -5 or 40000, still reach the UI, so its answer can be tested, but leave the
// parent alone.
bool Ventana::redimensionarPorInterfaz (int a, int h)
{
    if (interfazTamano == nullptr || interfazTamano->ui_resize == nullptr)
        return false;
    constexpr int ladoMayorX = 32767; // a window's sides are 16-bit in the protocol
    if (a > 0 && h > 0 && a <= ladoMayorX && h <= ladoMayorX)
        tamanoDelPadre (a, h);
    return interfazTamano->ui_resize (ui, a, h) == 0;
}

void Ventana::redimensionarPadre (int a, int h)
{
    tamanoDelPadre (a, h);
}

// Resizes the UI's own X window directly, without its resize interface, and remembers the size as
// the one an insistent container defends.
void Ventana::redimensionarVentanaX (int a, int h)
{
    if (!padreFijo())
        tamanoDelPadre (a, h);
    tamanoDado = { a, h };
    XResizeWindow (pantalla, widget, (unsigned) a, (unsigned) h);
    XSync (pantalla, False);
}

std::pair<int, int> Ventana::tamanoVentanaX() const
{
    XWindowAttributes atributos;
    if (XGetWindowAttributes (pantalla, widget, &atributos) == 0)
        return { 0, 0 };
    return { atributos.width, atributos.height };
}

void Ventana::tocar (LV2UI_Feature_Handle h, std::uint32_t puerto, bool empieza)
{
    static_cast<Ventana*> (h)->toques.push_back ({ puerto, empieza });
}

// One turn of the host's loop. A pending insistence goes first, so the UI can meet the imposed
// size in this same turn. The result is the UI's own, where nonzero means closed; it is 1 as well
// with no UI or no idle interface.
int Ventana::ocio()
{
    if (insistir)
    {
        insistir = false;
        redimensionarVentanaX (tamanoDado.first, tamanoDado.second);
    }
    const int r = ui == nullptr ? 1 : interfazOcio != nullptr ? interfazOcio->idle (ui) : 1;
    XSync (pantalla, False);
    return r;
}

void Ventana::ocioDurante (std::chrono::milliseconds tiempo)
{
    const auto fin = Reloj::now() + tiempo;
    // Even a time of zero gives the UI one turn.
    do
    {
        ocio();
        std::this_thread::sleep_for (std::chrono::milliseconds (4));
    } while (Reloj::now() < fin);
}

// Tells the UI a port's value as a plain float. The UI must be open, as ui is passed on unchecked.
void Ventana::enviar (std::uint32_t puerto, float valor)
{
    mundo.descriptorVentana()->port_event (ui, puerto, sizeof valor, 0, &valor);
}

// Output controls are sent too, so that the window shows the instance's present state and not only
// its settings.
void Ventana::enviarTodos()
{
    for (std::uint32_t p = 0; p < mundo.numPuertos(); ++p)
    {
        if (mundo.esControl (p))
            enviar (p, instancia.valor (p));
    }
}

Imagen Ventana::capturar() const
{
    if (!padreFijo())
        return ventana_lv2::capturar (pantalla, padre, ancho, alto);
    // The parent's corner the window covers: the parent is always on the screen, the window maybe not yet.
    const auto [a, h] = tamanoVentanaX();
    return ventana_lv2::capturar (pantalla, padre, a, h);
}

namespace
{
long pixelesDelPadre (const Imagen& imagen)
{
    const std::uint8_t r = (colorPadre >> 16) & 0xFF, g = (colorPadre >> 8) & 0xFF, b = colorPadre & 0xFF;
    long n = 0;
    for (size_t i = 0; i + 2 < imagen.rgb.size(); i += 3)
        n += imagen.rgb[i] == r && imagen.rgb[i + 1] == g && imagen.rgb[i + 2] == b ? 1 : 0;
    return n;
}
} // namespace

// Counts the window as painted once no pixel has exactly the parent's colour, so the UI's drawing
// must not use that colour itself. It looks at least once, even with no time left, which
// esperarTamano relies on when it passes the remainder.
bool Ventana::esperarPintura (double segundos)
{
    const auto fin =
        Reloj::now() + std::chrono::duration_cast<Reloj::duration> (std::chrono::duration<double> (segundos));
    do
    {
        ocio();
        if (const auto c = capturar(); c.valida() && pixelesDelPadre (c) == 0)
            return true;
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    } while (Reloj::now() < fin);
    return false;
}

bool Ventana::esperarTamano (int a, int h, double segundos)
{
    const auto fin =
        Reloj::now() + std::chrono::duration_cast<Reloj::duration> (std::chrono::duration<double> (segundos));
    do
    {
        ocio();
        // A parent that follows must have reached the size as well, not just the UI's window.
        // Painting gets what remains of the same limit: 1.5 s if 0.5 of 2 went on the size.
        if (tamanoVentanaX() == std::make_pair (a, h) && (padreFijo() || (ancho == a && alto == h)))
            return esperarPintura (std::chrono::duration<double> (fin - Reloj::now()).count());
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    } while (Reloj::now() < fin);
    return false;
}

// One differing pixel is enough, so antes must be captured before the action, with nothing else
// moving in the window.
bool Ventana::esperarCambio (const Imagen& antes, double segundos)
{
    const auto fin =
        Reloj::now() + std::chrono::duration_cast<Reloj::duration> (std::chrono::duration<double> (segundos));
    do
    {
        ocio();
        const auto ahora = capturar();
        if (ahora.rgb != antes.rgb)
            return true;
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    } while (Reloj::now() < fin);
    return false;
}

// Takes coordinates within the parent and turns them into the screen's, so (-xPadre, -yPadre) is
// the screen's corner. The position is kept because moverA starts from it.
void Ventana::raton (int x, int y)
{
    xRaton = x;
    yRaton = y;
    XTestFakeMotionEvent (pantalla, -1, xPadre + x, yPadre + y, CurrentTime);
    XSync (pantalla, False);
}

void Ventana::pulsar (int x, int y)
{
    raton (x, y);
    // Gives the UI time to see the pointer arrive before the button goes down.
    ocioDurante (std::chrono::milliseconds (30));
    XTestFakeButtonEvent (pantalla, 1, True, CurrentTime);
    XSync (pantalla, False);
    botonPulsado = true;
    ocioDurante (std::chrono::milliseconds (30));
}

void Ventana::moverA (int x, int y)
{
    constexpr int paso = 8; // pixels between motion events
    const int x0 = xRaton, y0 = yRaton;
    // A move from (100, 100) to (100, 60) makes 40 / 8 = 5 steps, and one under 8 pixels still
    // makes one. Multiplying before dividing brings the last step exactly to the target.
    const int pasos = std::max (1, std::max (std::abs (x - x0), std::abs (y - y0)) / paso);
    for (int i = 1; i <= pasos; ++i)
    {
        raton (x0 + (x - x0) * i / pasos, y0 + (y - y0) * i / pasos);
        ocioDurante (std::chrono::milliseconds (8));
    }
    ocioDurante (std::chrono::milliseconds (30));
}

void Ventana::soltar()
{
    XTestFakeButtonEvent (pantalla, 1, False, CurrentTime);
    XSync (pantalla, False);
    botonPulsado = false;
    ocioDurante (std::chrono::milliseconds (30));
    raton (-xPadre, -yPadre); // away from the window, to the screen's corner
    ocioDurante (std::chrono::milliseconds (10));
}

void Ventana::arrastrar (int x, int y, int dx, int dy)
{
    pulsar (x, y);
    moverA (x + dx, y + dy);
    soltar();
}

void Ventana::clic (unsigned int boton, std::chrono::milliseconds pausa)
{
    XTestFakeButtonEvent (pantalla, boton, True, CurrentTime);
    XSync (pantalla, False);
    ocioDurante (pausa);
    XTestFakeButtonEvent (pantalla, boton, False, CurrentTime);
    XSync (pantalla, False);
    ocioDurante (pausa);
}

// Coordinates here are the screen's, not the parent's, so points outside the window can be
// reached. reposo lets whatever lies there notice the pointer before the click.
void Ventana::clicEnPantalla (int x, int y, std::chrono::milliseconds reposo)
{
    XTestFakeMotionEvent (pantalla, -1, x, y, CurrentTime);
    XSync (pantalla, False);
    ocioDurante (reposo);
    clic (1, std::chrono::milliseconds (60));
    raton (-xPadre, -yPadre); // away from the window, to the screen's corner
}

void Ventana::clicDerecho (int x, int y)
{
    raton (x, y);
    ocioDurante (std::chrono::milliseconds (30));
    clic (3, std::chrono::milliseconds (30));
}

void Ventana::clicIzquierdo (int x, int y)
{
    raton (x, y);
    ocioDurante (std::chrono::milliseconds (30));
    clic (1, std::chrono::milliseconds (30));
}

// Types one key by its X name, which the keyboard in use must have. For "A", whose key gives "a"
// unshifted, Shift goes down before it and comes up after it.
void Ventana::pulsarTecla (const std::string& nombre)
{
    const KeySym simbolo = XStringToKeysym (nombre.c_str());
    const KeyCode codigo = XKeysymToKeycode (pantalla, simbolo);
    // The key's first level is its symbol with no modifier; any other needs Shift.
    const bool conMayusculas = XkbKeycodeToKeysym (pantalla, codigo, 0, 0) != simbolo;
    const KeyCode mayusculas = XKeysymToKeycode (pantalla, XK_Shift_L);
    if (conMayusculas)
        XTestFakeKeyEvent (pantalla, mayusculas, True, CurrentTime);
    XTestFakeKeyEvent (pantalla, codigo, True, CurrentTime);
    XSync (pantalla, False);
    ocioDurante (std::chrono::milliseconds (15));
    XTestFakeKeyEvent (pantalla, codigo, False, CurrentTime);
    if (conMayusculas)
        XTestFakeKeyEvent (pantalla, mayusculas, False, CurrentTime);
    XSync (pantalla, False);
    ocioDurante (std::chrono::milliseconds (15));
}

// Each character serves as its own X key name, which holds for letters and digits. Others have
// names in words, such as "period" or "space", and go through pulsarTecla.
void Ventana::teclear (const std::string& texto)
{
    for (const char c : texto)
        pulsarTecla (std::string (1, c));
}

int Ventana::pasosDeRelojPosibles() const
{
    // Three ticks of at least 33 ms each a step; a little slack for the timer's rounding.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds> (Reloj::now() - abiertaEn).count();
    // Gives an upper bound on the steps since the window opened: 50 ms allow 1, 100 ms allow 2 and
    // 960 ms allow 11.
    return (int) (ms / 96) + 1;
}

namespace
{
Display* conexionPropia = nullptr;
std::mutex mutexErrores; // the window's framework may meet its errors on a thread of its own
int erroresPropios = 0;
// The others by request and error code, with a connection to name them on:
// naming one as it comes allocates, and would count in the process's memory.
std::map<std::pair<int, int>, int> erroresAjenos;
Display* conexionAjena = nullptr;

// Counts the error and lets the process go on, where Xlib's default handler would end it. It makes
// no X request, which Xlib forbids in a handler; the naming is left to erroresX.
int anotarError (Display* conexion, XErrorEvent* e)
{
    const std::lock_guard<std::mutex> cerrojo (mutexErrores);
    if (conexion == conexionPropia)
    {
        ++erroresPropios;
        return 0;
    }
    conexionAjena = conexion;
    ++erroresAjenos[{ (int) e->request_code, (int) e->error_code }];
    return 0;
}

XErrorHandler manejadorElegido = nullptr; // the host's choice
} // namespace

void vigilarErroresX (Display* propio)
{
    // Set before the handler goes in, so that an error on the host's connection is never counted
    // as someone else's.
    conexionPropia = propio;
    XSetErrorHandler (anotarError);
    manejadorElegido = anotarError;
}

void conservarManejadorDeXlib()
{
    // Null stands for Xlib's own; what comes back is that one, as none was set.
    manejadorElegido = XSetErrorHandler (nullptr);
}

bool manejadorXDelAnfitrion()
{
    // Xlib tells the current handler only when another is set, so asking also puts the host's
    // back. After one false answer, the next is true unless somebody replaced it again.
    return XSetErrorHandler (manejadorElegido) == manejadorElegido;
}

// Gives the totals so far without resetting them, so a caller that wants the errors of one stretch
// compares two readings. With no foreign errors the loop does not run and the null connection is
// not used.
ErroresX erroresX()
{
    const std::lock_guard<std::mutex> cerrojo (mutexErrores);
    ErroresX r;
    r.propios = erroresPropios;
    for (const auto& [codigos, cuantos] : erroresAjenos)
    {
        char texto[80] = {};
        XGetErrorText (conexionAjena, codigos.second, texto, sizeof texto);
        r.ajenosPorTipo["request " + std::to_string (codigos.first) + ", error " + std::to_string (codigos.second) +
                        " (" + texto + ")"] = cuantos;
    }
    return r;
}

} // namespace ventana_lv2
