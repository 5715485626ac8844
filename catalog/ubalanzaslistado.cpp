/*
 * Holds one process-wide set of scale hooks and builds the two texts the product list shows about
 * scales. Installing replaces the whole set, so a hook left empty in the new set is empty for the
 * list too. The check-list lines are asked of the hook again on each call and nothing is cached,
 * while the help text depends on its two arguments alone.
 */
#include "catalog/ubalanzaslistado.h"

#include "data/globales.h"

#include <QStringList>
#include <utility>

namespace {

TGanchosBalanzasListado& Instalados() {
  static TGanchosBalanzasListado g;
  return g;
}

}  // namespace

void InstalarGanchosBalanzasListado(TGanchosBalanzasListado Ganchos) { Instalados() = std::move(Ganchos); }

const TGanchosBalanzasListado& GanchosBalanzasListado() { return Instalados(); }

std::vector<QString> LineasBalanzas() {
  std::vector<QString> r;
  const auto& cargar = Instalados().CargarBalanzas;
  if (!cargar) return r;
  try {
    for (const TBalanzaListada& b : cargar())
      r.push_back(b.Nombre + QStringLiteral(" (") + b.Conexion + QLatin1Char(')'));
  } catch (const std::exception& e) {
    // A scale list that cannot be read leaves the check list empty; the list itself still works.
    EscribirLog(QStringLiteral("Listado de Productos: no se pueden leer las balanzas: ") + QString::fromUtf8(e.what()));
    // Lines already built before the failure are dropped too, so the check list is complete or
    // empty, never partial.
    r.clear();
  }
  return r;
}

QString TextoAyudaBalanza(int Modelo, const QString& CodigoSuma) {
  const QString suma = QStringLiteral("Código de Suma: ") + CodigoSuma;
  const QString plu = QStringLiteral("Codigos/PLU desde el Codigo 1 al 999999");
  const QString v9600 = QStringLiteral("Velocidad de puerto (Baudrate): 9600");
  const QString v115200 = QStringLiteral("Velocidad de puerto (Baudrate): 115200");
  const QString datos = QStringLiteral("Bits de datos (DataBits): 8");
  const QString parada2 = QStringLiteral("Bits de parada (Stop Bits): 2");
  const QString parada1 = QStringLiteral("Bits de parada (Stop Bits): 1");
  const QString paridad = QStringLiteral("Paridad: (ninguna, none)");
  QStringList l;
  switch (Modelo) {
    case 0:
    case 1:
    case 2: l = {suma, plu, v9600, datos, parada2, paridad}; break;
    case 3: l = {suma, plu, v115200, datos, parada2, paridad}; break;
    case 4:
    case 5:
    // Models 4 to 6 get no speed line.
    case 6: l = {suma, plu, datos, parada2, paridad}; break;
    case 7: l = {suma, plu, v9600, datos, parada1, paridad, QStringLiteral("Modelo Legacy - Protocolo 3600")}; break;
    case 8:
      l = {QStringLiteral("Codigos/PLU desde el Codigo 1 al 8000"),
           QStringLiteral("Numero de Equipo/Balanza: 20"),
           v115200,
           datos,
           parada1,
           paridad};
      break;
    default: break;
  }
  // A model without a case leaves the list empty, so its help is an empty text. Otherwise the last
  // line ends with a line break as well.
  QString r;
  for (const QString& s : l) r += s + QStringLiteral("\r\n");
  return r;
}
