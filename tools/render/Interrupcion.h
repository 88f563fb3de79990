#pragma once

// An interrupt from outside (SIGINT, SIGTERM or SIGHUP; on Windows Ctrl+C,
// Ctrl+Break or the console closing) asks every render to stop at its next
// block. The handler only records which one came; the render loop looks at the
// record per block and unwinds normally, so every temporary file is removed
// by its owner and the outputs already finished stay.

#include <string>

namespace render
{
// Installs the handlers. After the first interrupt of a kind, a second one of
// the same kind takes its default action, so a stuck run can still be killed.
void atenderInterrupciones();

// 0 while nothing has come, else the interrupt's number: the signal's on
// POSIX; on Windows 2 for Ctrl+C, 21 for Ctrl+Break and 1 for the console's
// closing (as SIGINT, SIGBREAK and SIGHUP).
int interrupcion() noexcept;

// The exit status for an interrupt: 128 + its number.
int salidaDeInterrupcion (int numero) noexcept;

// "SIGINT", "Ctrl+C"...: the interrupt's name for the user.
std::string nombreDeInterrupcion (int numero);
} // namespace render
