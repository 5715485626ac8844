#include "tests/fiscal/driver_prueba.h"

TRespuestaGuionada RespuestaAceptada(TLazCFMarca Marca, const QByteArray& Trama) {
  const QByteArray ceros(2, '\0');
  switch (Marca) {
    case TLazCFMarca::cfMarcaEpson:
    case TLazCFMarca::cfMarcaHasar:
      return {{RespuestaStx(SecuenciaDe(Trama), {Trama.mid(2, 1), "0000", "0000"}), 0}};
    case TLazCFMarca::cfMarcaEpson2daGen:
      return {{RespuestaStx(SecuenciaDe(Trama), {ceros, ceros, "", ceros}), 0}};
    case TLazCFMarca::cfMarcaBematech: return {{Hexa("02 00 00"), 0}};
    case TLazCFMarca::cfMarcaBixolon: return {{Hexa("02 40 40 03 03"), 0}};
    case TLazCFMarca::cfMarcaFiscat: return {{QByteArray("\x01" "x\tF1\tF2\x04") + QByteArray(6, '\0') + "\x03", 0}};
    default: return {};
  }
}
