// The cancelled-line kitchen ticket.
#include "data/globales_textos.h"
#include "platform/memtable.h"
#include "printing/ucomandas.h"
#include "printing/ucomandas_comun.h"
#include "printing/udocumentos_comun.h"
#include "printing/uescpos.h"
#include "printing/uformatopascal.h"
#include "settings/variables_configuracion.h"

#include <array>
#include <cmath>

void ImprimirComandaRenglonEliminado(const QString& NombreRenglon, TMemTable& Productos, int Mesa, double Cantidad) {
  // One kitchen run at a time; a nested call on the same thread stops here.
  TCorridaComanda corrida;
  if (!corrida.Activa()) return;
  // The cancellation goes to the product's kitchen printers; a product whose two tags are equal gets one entry.
  std::array<TListaTrabajo, 10> listas;
  const TTagsComanda tags = TagsProducto(Productos);
  const QString texto = QStringLiteral("Se canceló el pedido de ") + FormatearImporte(Cantidad) + QStringLiteral(" ") +
                        SinControles(NombreRenglon);
  const QByteArray entrada =
      TextoLatin1(FormatoPascal(QStringLiteral("%.2f X %-30s"), {std::fabs(Cantidad), texto})) + EscPos::FinLinea;
  for (int n = 1; n <= 9; ++n)
    if (n == tags.Primera || n == tags.Segunda) listas[size_t(n)] << entrada;
  // One job per printer that has an entry; nothing is booked, on either route.
  const QByteArray guiones = SeparadorCorto();
  const QString nombreRed = QStringLiteral("Linea eliminada mesa ") + QString::number(Mesa);
  const QString titulo = QStringLiteral("Mostrova - Impresion Comanda");
  for (int n = 1; n <= 9; ++n) {
    if (listas[size_t(n)].isEmpty()) continue;
    const QString impresora = ImpresoraComandera(n);
    TListaTrabajo X;
    if (ImprimirComandasConLetraGrande) X << EscPos::Negrita;
    X << LineaCruda(QStringLiteral("IMPRESION COMANDA")) << LineaFechaComanda() << guiones;
    if (Mesa != 0) X << LineaCruda(QStringLiteral("MESA : ") + QString::number(Mesa));
    X << EscPos::TablaLatin1 << listas[size_t(n)] << EscPos::Centro;
    if (EsArgentina()) X << guiones << LineaCruda(QStringLiteral("NO VALIDO COMO FACTURA")) << guiones;
    X << EscPos::NegritaNo << EscPos::Izquierda;
    if (HacerSonidoEnLaComandera) X << ComandoSonidoComanda();
    X << EscPos::Corte;
    (void)EnviarComanda(X, impresora, nombreRed, titulo);  // nothing is booked on either route
    EnviarCopiaComanda(X, nombreRed, titulo);
  }
}
