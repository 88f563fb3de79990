#pragma once

#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <cstring>
#include <optional>

// What an LV2 host offers at instantiation: its features (prestaciones) by URI, and the
// values of its options (read through urid:map; both are optional).
namespace fervox::lv2
{
inline const void* prestacion (const LV2_Feature* const* prestaciones, const char* uri)
{
    for (auto* f = prestaciones; f != nullptr && *f != nullptr; ++f)
        if (std::strcmp ((*f)->URI, uri) == 0)
            return (*f)->data;
    return nullptr;
}

// The value of the option `clave` if the host gives it with the atom type `tipo`.
template <typename T>
std::optional<T> opcion (const LV2_Feature* const* prestaciones, const char* clave, const char* tipo)
{
    const auto* mapa = static_cast<const LV2_URID_Map*> (prestacion (prestaciones, LV2_URID__map));
    const auto* opciones = static_cast<const LV2_Options_Option*> (prestacion (prestaciones, LV2_OPTIONS__options));
    if (mapa == nullptr || opciones == nullptr)
        return std::nullopt;
    const auto urid = mapa->map (mapa->handle, clave), uridTipo = mapa->map (mapa->handle, tipo);
    for (auto* o = opciones; o->key != 0; ++o)
        if (o->key == urid && o->type == uridTipo && o->size == sizeof (T) && o->value != nullptr)
            return *static_cast<const T*> (o->value);
    return std::nullopt;
}
} // namespace fervox::lv2
