#pragma once
// The unattended test charge of the connectivity diagnostics: the request (CobroDePrueba, set by
// the diagnostics window around its call of the charge command) and its result
// (CobroDePruebaExitoso, true when the test document was neither numbered from a CAEA nor turned
// into a PSP). Main thread only.

inline bool CobroDePrueba = false;
inline bool CobroDePruebaExitoso = false;
