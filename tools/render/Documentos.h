#pragma once

// The manual page's list of options and the shell completion of fervox-render,
// written from the option table (Opciones.h) into hand-written templates, so
// neither ever names an option, a value or a default the parser does not take.
// fervox-render-documentos runs these at build time.

#include <string>

namespace render
{
// The template with its marks filled in; `error` says which mark is missing,
// and the result is then empty.
//   @PROJECT_VERSION@  the version
//   @OPCIONES@         the options, a subsection per heading (a line of its own)
std::string paginaManual (const std::string& plantilla, const std::string& version, std::string& error);

//   @FIN_DE_OPCIONES@  the option after which every word is an input
//   @VALORES@          the case arms that complete an option's value (lines of their own)
//   @OPCIONES@         every option's names, as one list of words
std::string completado (const std::string& plantilla, std::string& error);
} // namespace render
