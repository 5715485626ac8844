// The engine's life cycle, its program-wide values and hooks, and the GUIDs of its rows.
#include "checkout/ucobrarventa.h"
#include "checkout/uinstalar_checkout.h"

#include "checkout/ubonificacionesmediopago.h"
#include "checkout/utarjetas.h"
#include "data/ganchos_declarados.h"
#include "data/globales.h"
#include "data/globales_textos.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "sale/promotions/umotorpromociones.h"

#include <QCoreApplication>
#include <QThread>

QString DescripcionBonificacionEfectivo;
QString DescripcionBonificacionDebito;
Currency ImporteBonificacionEfectivo;
Currency ImporteBonificacionDebito;

namespace {

TImprimirCuponMercadoPago g_imprimirCupon;

// Stops a thread the engine still owns before it is freed: a started one is asked to end and
// waited for, so no thread outlives the engine that holds its data.
void LiberarHilo(std::unique_ptr<QThread>& Hilo) {
  if (!Hilo) return;
  if (Hilo->isRunning()) {
    Hilo->requestInterruption();
    Hilo->quit();
    Hilo->wait();
  }
  Hilo.reset();
}

// Whether the visible rows of an in-memory table hold that id, without moving its current row.
bool TablaTieneId(TMemTable* Tabla, const QString& Id) {
  if (!Tabla || !Tabla->Active()) return false;
  const int columna = Tabla->IndiceCampo(QStringLiteral("id"));
  if (columna < 0) return false;
  for (int fila = 0, n = Tabla->RecordCount(); fila < n; ++fila)
    if (Tabla->ValorEnFila(fila, columna).toString() == Id) return true;
  return false;
}

}  // namespace

void InstalarImprimirCuponMercadoPago(TImprimirCuponMercadoPago Impresor) { g_imprimirCupon = std::move(Impresor); }

void InstalarGanchosCobro() {
  // The customer promotion reads each payment line's medium and amount.
  GanchosPromocionesPredeterminados().PagosVenta = [] {
    std::vector<TPagoVenta> pagos;
    for (const auto& linea : Tarjetas) pagos.push_back({linea->Tipo, Currency::DesdeDouble(linea->Total)});
    return pagos;
  };
  // The checkout's own later steps; the set is taken whole and put back, so the steps other
  // pieces installed stay.
  TPasosCobro pasos = PasosCobro();
  pasos.VerificarErrorLimiteDeCredito = [](TCobrarVenta& M) { return M.VerificarErrorLimiteDeCredito(); };
  pasos.GuardarPuntosFidelizacion = [](TCobrarVenta& M) { M.GuardarPuntosFidelizacion(); };
  pasos.InformarVentaCentroComercial = [](TCobrarVenta& M) { M.InformarVentaCentroComercial(); };
  InstalarPasosCobro(pasos);
}

TCobrarVenta::TCobrarVenta() {
  SinContingencia = false;
  Intereses = Currency();
  Comensales = 0;
  MensajeErrorFE.clear();
  DocumentoCliente.clear();
  AfipTerminado = false;
  ImpresionTerminada = false;
  InicializarFEResult(ResultadoFE);
  // Placeholders of the two workers, never started: the e-invoice and print steps put their own
  // threads here when they run.
  HiloAfip = std::make_unique<QThread>();
  HiloImpresion = std::make_unique<QThread>();
  ImprimirCuponMercadoPago = g_imprimirCupon;
  if (!ImprimirCuponMercadoPago)
    ImprimirCuponMercadoPago = [](const QString& Referencia, const QString& Impresora, IEtiquetaEstado*, bool) {
      EscribirLog(QStringLiteral("Cupón de pago sin impresión instalada (referencia ") + Referencia +
                  QStringLiteral(", impresora ") + Impresora + QStringLiteral("): no se imprime"));
    };
}

TCobrarVenta::~TCobrarVenta() {
  if (m_pendiente.Abierto) EscribirLog(QStringLiteral("Comprobante sin confirmar descartado: ") + IdVenta);
  LiberarHilo(HiloAfip);
  LiberarHilo(HiloImpresion);
  RenglonesNegativos.reset();
  RenglonesPositivos.reset();
}

void TCobrarVenta::GenerarIdVenta() {
  do {
    IdVenta = CrearGUID();
  } while (TablaTieneId(Ventas, IdVenta));
}

QString TCobrarVenta::NuevoId(TMemTable* Tabla) {
  QString id;
  do {
    id = CrearGUID();
  } while (m_pendiente.Ids.contains(id) || TablaTieneId(Tabla, id));
  m_pendiente.Ids.insert(id);
  return id;
}

void TCobrarVenta::Agregar(QString Sql, TTipoFila Tipo, QString Guardia) {
  m_pendiente.Sentencias.push_back({std::move(Sql), Tipo, std::move(Guardia)});
}

void TCobrarVenta::ComprobarPendiente(const char* Paso) const {
  if (!m_pendiente.Abierto)
    throw Excepcion(QString::fromLatin1(Paso) +
                    QStringLiteral(": no hay un comprobante iniciado (falta GuardarVentasMain)"));
}

void TCobrarVenta::MostrarEnEtiqueta(const QString& Texto) {
  if (!EtiquetaEstado) return;
  EtiquetaEstado->SetCaption(Texto);
  EtiquetaEstado->Repaint();
  if (MostrarEstado) QCoreApplication::processEvents();
}

void DeclararGanchosCobrarVenta() {
  DeclararGancho(QStringLiteral("ImprimirCuponMercadoPago"), TNecesidadGancho::Requerido,
                 [] { return static_cast<bool>(g_imprimirCupon); });
}
