#pragma once
// Tables of a benchmark's database made as the synchronisation makes them: from the cloud's model
// document of each table, with its indexes.

#include "bench/entorno_bench.h"
#include "sync/umodelo.h"
#include "tools/nube-local/modelo.h"

inline void CrearTablaBench(const QString& tabla) {
  EjecutarBench(tabla, Modelo::SentenciaCrearTablaDesdeModelo(tabla, QString::fromUtf8(DocumentoModelo(tabla))));
  Modelo::CreaIndices(tabla);
}
