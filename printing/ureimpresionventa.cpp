/*
 * Prints stored sales and cash movements again. ReimprimirVentaGuardada reads the sale's current
 * row into local argument structs and then takes one route: the fiscal printer, which ends the
 * call, or the ticket printer's language (TSPL, ESC/POS or RASTER). The route depends on global
 * settings such as iTipo, ProtocoloImpresora and ProtocoloImpresoraPOS, read at the moment of the
 * call. Hooks are tested before use, and an empty one leads to a default print, a log entry, a
 * message or nothing. For cash movements one function builds the byte list and another decides
 * whether it is sent.
 */
#include "printing/ureimpresionventa.h"

#include "checkout/uimpresioncobro.h"
#include "data/globales.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "data/reloj.h"
#include "platform/excepcion.h"
#include "printing/ucomprobantetspl.h"
#include "printing/ucupones.h"
#include "printing/uescpos.h"
#include "printing/ureportesventa.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <QCoreApplication>

namespace {
// A missing column and a dataset without a current row both give an empty text, so a caller cannot
// tell them from a stored empty value.
QString Campo(TDataSet& ds, const char* n) {
  const auto f = ds.FindField(QString::fromLatin1(n));
  return f && ds.RecNo() >= 0 ? f->AsString() : QString();
}
bool Nulo(TDataSet& ds, const char* n) {
  const auto f = ds.FindField(QString::fromLatin1(n));
  return !f || ds.RecNo() < 0 || f->IsNull();
}
// Control characters are dropped so that data cannot carry printer commands or split the line:
// "A", line feed, "B" comes out as "AB". The line ending is added after the filter and so does not
// pass through it.
QByteArray LineaTal(const QString& t) {
  QString limpio;
  for (const QChar c : t)
    if (c.unicode() >= 0x20 && c.unicode() != 0x7F) limpio += c;
  return limpio.toUtf8() + EscPos::FinLinea;
}
}  // namespace

// The match is exact and case-sensitive. A type outside these eight gives 0, which the reprint
// hands to the copy hook as it is.
int TipoFiscalCopia(const QString& T) {
  if (T == QLatin1String("FCA") || T == QLatin1String("NCA")) return 18;
  if (T == QLatin1String("FCB") || T == QLatin1String("NCB")) return 19;
  if (T == QLatin1String("FCC") || T == QLatin1String("NCC")) return 23;
  if (T == QLatin1String("FCM") || T == QLatin1String("NCM")) return 30;
  return 0;
}

QString DireccionConsultaPanama(const QString& Host, const QString& CUFE) {
  if (Host.trimmed().isEmpty() || CUFE.isEmpty()) return QString();
  QString h = Host.trimmed();
  // A host that already names its scheme keeps it, so a plain http setting is not turned into
  // https.
  if (!h.contains(QStringLiteral("://"))) h = QStringLiteral("https://") + h;
  return h + QStringLiteral("/Consultas/FacturasPorCUFE?CUFE=") + CUFE;
}

void RenglonesDesdeItems(TDataSet& Items, TMemTable& D) {
  // Closing the table and clearing its definitions first lets D arrive with an earlier structure
  // and rows; neither survives.
  D.Close();
  D.ClearFieldDefs();
  const std::pair<const char*, TTipoCampo> campos[] = {
      {"rCantidad", TTipoCampo::Flotante}, {"rPrecioU", TTipoCampo::Flotante},   {"rTotal", TTipoCampo::Flotante},
      {"rNeto", TTipoCampo::Flotante},     {"rDescuentos", TTipoCampo::Flotante}, {"rPromociones", TTipoCampo::Flotante},
      {"rPorcIVA", TTipoCampo::Flotante},  {"rPorcDGR", TTipoCampo::Flotante},   {"rValorImpInterno", TTipoCampo::Flotante},
      {"sCodProducto", TTipoCampo::Texto}, {"sNombre", TTipoCampo::Texto},       {"idProducto", TTipoCampo::Texto}};
  for (const auto& [n, t] : campos) D.AddFieldDef(QString::fromLatin1(n), t, t == TTipoCampo::Texto ? 200 : 0);
  D.CreateTable();
  D.Open();
  for (int f = 0; f < Items.RecordCount(); ++f) {
    Items.MoverA(f);
    std::vector<QVariant> fila;
    for (const auto& [n, t] : campos) {
      // The line's own concept is its printed name.
      const char* origen = QLatin1String(n) == QLatin1String("sNombre") ? "sProducto" : n;
      // The row is filled in the order that defined the columns, so a column missing from Items
      // must still push an empty value; skipping it would shift the later values into the wrong
      // fields.
      const auto c = Items.FindField(QString::fromLatin1(origen));
      fila.push_back(c ? c->AsVariant() : QVariant());
    }
    D.AgregarFila(std::move(fila));
  }
  // The copy moved the cursor of Items, which is left on its first row and not on the one it had
  // before.
  if (Items.RecordCount() > 0) Items.First();
  if (D.RecordCount() > 0) D.First();
}

void ReimprimirVentaGuardada(TDataSet& Ventas, TDataSet& VentasItems, TMemTable* Clientes, TReportesVenta& Reportes,
                             const TGanchosReimpresion& G) {
  if (Ventas.RecNo() < 0) return;
  const auto mensaje = [&G](const QString& titulo, const QString& texto) {
    if (G.Mensaje) G.Mensaje(titulo, texto);
  };
  const auto informar = [&G](const QString& t) {
    if (G.Informar) G.Informar(t);
  };
  const QString tipo = Campo(Ventas, "idTipoDoc");
  // A document number that does not read as an integer becomes 0.
  const qint64 numero = Campo(Ventas, "idNumDoc").toLongLong();
  const bool noFiscal = tipo == QLatin1String("PSP") || tipo == QLatin1String("NCP");
  // A Panama electronic document is asked again for its processing date and protocol, which the
  // sale does not keep; a failed query is shown and the copy prints without them.
  TArgumentosTicketGuardado a;
  a.CUFE = Campo(Ventas, "sCUFE");
  if (!a.CUFE.isEmpty()) {
    a.DireccionConsulta = DireccionConsultaPanama(HostConsultaFEPanama, a.CUFE);
    informar(QStringLiteral("Obteniendo datos con CUFE"));
    try {
      // A missing hook raises here so that it shares the path of a failed query: the notice is
      // cleared, the error is shown and the reprint goes on with the consultation address already
      // set.
      if (!G.ConsultarFEPanama) throw Excepcion(kConsultaPanamaNoDisponible);
      const TConsultaFEPanama c = G.ConsultarFEPanama(a.CUFE);
      a.FechaProceso = c.FechaProceso;
      a.Protocolo = c.Protocolo;
      informar(QString());
    } catch (const std::exception& e) {
      informar(QString());
      mensaje(QCoreApplication::applicationName(), MensajeDe(e));
    }
    a.DireccionQR = a.DireccionConsulta;
  }
  // The CAE prints with its due date or not at all.
  if (!Nulo(Ventas, "CAE") && !Nulo(Ventas, "CAEFchVto")) {
    a.CAE = Campo(Ventas, "CAE");
    a.CAEFchVto = Campo(Ventas, "CAEFchVto");
  }
  // A fiscal point of sale documents on its fiscal printer.
  if (iTipo == 2 && !noFiscal) {
    if (ProtocoloImpresora == QLatin1String("HASAR 2DA GEN HTTP")) {
      // Both hooks are required before either is called, so a cancel is not sent without the copy
      // that should follow it.
      if (G.CancelarFiscal2G && G.CopiarComprobanteFiscal2G) {
        G.CancelarFiscal2G(IPImpresora);
        G.CopiarComprobanteFiscal2G(TipoFiscalCopia(tipo), numero);
      } else {
        EscribirLog(QStringLiteral("ReImprimir: sin impresora fiscal de segunda generación instalada"));
      }
    } else if (!G.ReImprimirFiscal || !G.ReImprimirFiscal(tipo, numero)) {
      mensaje(rsreimprimircomprobante, rsnosepudoprocesarelcomando);
    }
    return;
  }
  // By the ticket printer's language.
  if (ProtocoloImpresoraPOS == QLatin1String("TSPL")) {
    // The stored sale's own lines and total; nothing was paid now, and its condition decides the
    // current-account mark.
    TMemTable renglones;
    RenglonesDesdeItems(VentasItems, renglones);
    TArgumentosComprobanteTSPL t;
    // This points at a local table, so a print hook must finish with it before returning and must
    // not keep it.
    t.Renglones = &renglones;
    t.TipoComprobante = tipo;
    t.NumeroComprobante = numero;
    // Any condition other than "CDO" counts as credit, an empty or missing one included.
    t.EsCredito = Campo(Ventas, "sCondVenta") != QLatin1String("CDO");
    t.Total = Campo(Ventas, "rTotBruto").toDouble();
    t.MostrarEstado = true;
    if (G.ImprimirTSPL) G.ImprimirTSPL(t, Impresora);
    else ImprimirComprobanteTSPL(t, Impresora);
  } else if (ProtocoloImpresoraPOS == QLatin1String("ESC/POS")) {
    a.TipoComprobante = tipo;
    a.NumeroComprobante = numero;
    a.Impresora = Impresora;
    if (noFiscal) {
      // Non-fiscal documents carry no authorisation or Panama values.
      a = TArgumentosTicketGuardado{};
      a.TipoComprobante = tipo;
      a.NumeroComprobante = numero;
      a.Impresora = Impresora;
    }
    if (G.ImprimirPorPOSTicket) G.ImprimirPorPOSTicket(a);
    else EscribirLog(QStringLiteral("ImprimirPorPOSTicket: la reimpresión del ticket guardado no está instalada"));
  } else if (ProtocoloImpresoraPOS == QLatin1String("RASTER") && UsarImpresoraPOS) {
    try {
      Reportes.CargarVentaParaImprimir(Campo(Ventas, "id"));
      // Without the printer or the report nothing prints and the drawer stays shut. An error in
      // this branch becomes a message and the customer step still runs, while one raised by the
      // TSPL or ESC/POS print leaves the function before it.
      if (ExisteImpresora(Impresora) && Reportes.CargarReporte80mm()) {
        if (G.ImprimirRollo) G.ImprimirRollo(Impresora, CantidadDeCopias);
        else Reportes.frComprobante.ImprimirReporte(Impresora, CantidadDeCopias, QStringLiteral("Mostrova - Ticket 80mm"));
        if (AbrirCajonDeDinero) {
          if (G.AbrirCajon) G.AbrirCajon(Impresora);
          else AbrirCajonESCPOS(Impresora);
        }
      }
    } catch (const std::exception& e) {
      mensaje(QCoreApplication::applicationName(), MensajeDe(e));
    }
  }
  // The reprint leaves the generic customer current, as a new sale expects it.
  if (Clientes) (void)Clientes->Locate(QStringLiteral("sCodCliente"), QString::number(idClienteGenerico));
}

TListaTrabajo ArmarMovimientoDeCaja(TDataSet& M) {
  TListaTrabajo l;
  for (const QString& e : {sEncabezado1, sEncabezado2, Encabezado1, Encabezado2})
    if (!e.isEmpty()) l << LineaTal(e);
  l << SeparadorCorto() << LineaTal(QStringLiteral("MOVIMIENTO DE CAJA"));
  l << LineaTal(QStringLiteral("PV : ") + Campo(M, "idPV"));
  QString fecha = Ahora().toString(QStringLiteral("dd/MM/yy HH:mm:ss"));
  // The date is formatted with fixed marks that are then swapped: with "-" as the date separator,
  // 05/03/24 prints as 05-03-24.
  fecha.replace(QLatin1Char('/'), SeparadorFecha()).replace(QLatin1Char(':'), SeparadorHora());
  l << LineaTal(QStringLiteral("FECHA : ") + fecha);
  l << SeparadorCorto() << LineaTal(Campo(M, "sTipoMovCaja"));
  // The amount is read with FieldByName, so a missing rImporte raises, whereas the text columns
  // would print empty. Normal size is restored at once to keep the note and operator lines small.
  l << EscPos::Doble
    << LineaTal(QStringLiteral("TOTAL:     ") + AgregarSimboloMoneda(FormatearImporte(M.FieldByName(QStringLiteral("rImporte")).AsFloat())))
    << EscPos::Normal;
  l << SeparadorCorto();
  if (!Campo(M, "sObservacion").isEmpty()) l << LineaTal(Campo(M, "sObservacion"));
  l << LineaTal(QStringLiteral("OPERADOR: ") + lastuser);
  l << SeparadorCorto() << EscPos::Corte;
  return l;
}

void ReimprimirMovimientoDeCaja(TDataSet& M) {
  if (M.IsEmpty() || !UsarImpresoraPOS) return;
  // RASTER passes as well and is sent the same ESC/POS byte list; TSPL ends here with nothing
  // printed.
  if (ProtocoloImpresoraPOS != QLatin1String("ESC/POS") && ProtocoloImpresoraPOS != QLatin1String("RASTER")) return;
  (void)EnviarTrabajo(ArmarMovimientoDeCaja(M), Impresora, QStringLiteral("Movimiento de Caja"),
                      QStringLiteral("Mostrova - Movimiento de Caja"), true);
}
