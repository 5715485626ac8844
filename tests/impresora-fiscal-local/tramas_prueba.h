#pragma once
// Status requests of the six fiscal brands and the model printer's answers to them, framed by hand
// from the protocols (the sums, LRCs and nibbles worked out on paper, not by the simulator).

#include "tools/impresora-fiscal-local/tramas.h"

inline const char* const kEstadoEpson = "02 21 2A 1C 43 03 30 30 41 46";
inline const char* const kEstado2G = "02 9E 00 01 1C 00 00 03 30 30 43 30";
inline const char* const kEstadoHasar = "02 21 2A 03 30 30 35 30";
inline const char* const kEstadoBematech = "02 04 00 1C 13 2F 00";
inline const char* const kEstadoBixolon = "02 05 03 06";
inline const char* const kEstadoFiscat = "01 30 30 32 3A 21 30 30 33 3E 05 30 31 3C 33 03";

// STX, sequence, "*", printer word 0080, fiscal word 0600, the tax number, point of sale 0003, ETX
// and the sum 0548.
inline const char* const kRespuestaEstadoEpson =
    "02 21 2A 1C 30 30 38 30 1C 30 36 30 30 1C 33 30 37 31 32 33 34 35 36 37 31 1C 30 30 30 33 03 30 35 34 38";
// Field 0 the sequence and printer word 00 00, fiscal word 00 80 (day open), an empty field,
// return code 00 00; sum 0177.
inline const char* const kRespuestaEstado2G = "02 9E 00 00 1C 00 80 1C 1C 00 00 03 30 31 37 37";
// Printer word C080, fiscal 0600, then the last B and A invoices; sum 05B9.
inline const char* const kRespuestaEstadoHasar =
    "02 21 2A 1C 43 30 38 30 1C 30 36 30 30 1C 30 30 30 30 30 31 32 30 1C 30 1C 30 30 30 30 30 30 34 35 03 30 35 42 39";
// STX, ST1 0, ST2 0.
inline const char* const kRespuestaEstadoBematech = "02 00 00";
// STX, printer byte 40, fiscal byte 40, ETX, LRC 40^40^03.
inline const char* const kRespuestaEstadoBixolon = "02 40 40 03 03";
// SOH, LEN 0032 (14 + 36), seq, "003>", TAB, EOT, six status characters 80, ENQ, CHK 04C9, ETX.
inline const char* const kRespuestaEstadoFiscat =
    "01 30 30 33 32 21 30 30 33 3E 09 04 80 80 80 80 80 80 05 30 34 3C 39 03";

inline constexpr TMarcaSimulada kMarcasFiscales[] = {TMarcaSimulada::Epson,   TMarcaSimulada::Epson2G,
                                                     TMarcaSimulada::Hasar,   TMarcaSimulada::Bematech,
                                                     TMarcaSimulada::Bixolon, TMarcaSimulada::Fiscat};

inline const char* EstadoDe(TMarcaSimulada m) {
  switch (m) {
    case TMarcaSimulada::Epson: return kEstadoEpson;
    case TMarcaSimulada::Epson2G: return kEstado2G;
    case TMarcaSimulada::Hasar: return kEstadoHasar;
    case TMarcaSimulada::Bematech: return kEstadoBematech;
    case TMarcaSimulada::Bixolon: return kEstadoBixolon;
    default: return kEstadoFiscat;
  }
}

inline const char* RespuestaEstadoDe(TMarcaSimulada m) {
  switch (m) {
    case TMarcaSimulada::Epson: return kRespuestaEstadoEpson;
    case TMarcaSimulada::Epson2G: return kRespuestaEstado2G;
    case TMarcaSimulada::Hasar: return kRespuestaEstadoHasar;
    case TMarcaSimulada::Bematech: return kRespuestaEstadoBematech;
    case TMarcaSimulada::Bixolon: return kRespuestaEstadoBixolon;
    default: return kRespuestaEstadoFiscat;
  }
}
