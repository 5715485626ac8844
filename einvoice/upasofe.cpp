// The checkout's e-invoice step: the checks around the request, the QR record and the hooks. The
// request and its wait are in upasofe_solicitud.cpp, Panama in upasofe_panama.cpp.
#include "einvoice/upasofe.h"

#include "checkout/ucobrarventa.h"
#include "checkout/upasoscobro.h"
#include "data/globales_fiscal.h"
#include "data/globales_impresion.h"
#include "data/reloj.h"
#include "einvoice/uafip.h"
#include "einvoice/uafipthread.h"
#include "einvoice/upasofe_interno.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "printing/uqrfeventa.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <QCoreApplication>

namespace {

// Reads the table's current row. A null table, an empty one and a missing field all give empty
// text, which the callers treat as a customer without that datum.
QString Columna(TMemTable* Tabla, const char* Nombre) {
  if (!Tabla || Tabla->IsEmpty()) return {};
  const auto campo = Tabla->FindField(QString::fromLatin1(Nombre));
  return campo ? campo->AsString() : QString();
}

QString Pais() { return sPais.trimmed().toLower(); }

}  // namespace

TFacturaElectronicaCobro::TFacturaElectronicaCobro(TCobrarVenta& Motor)
    : Motor(Motor), m_estado(std::make_unique<TEstado>()) {}

// Defined here because TEstado is only declared in the header, and unique_ptr needs the complete
// type to destroy it.
TFacturaElectronicaCobro::~TFacturaElectronicaCobro() = default;

TFacturaElectronicaCobro& TFacturaElectronicaCobro::De(TCobrarVenta& Motor) {
  // The engine owns the step and the step keeps only a reference back, so the step must not be
  // used once its engine is gone.
  if (!Motor.FacturaElectronica) Motor.FacturaElectronica = std::make_shared<TFacturaElectronicaCobro>(Motor);
  return *Motor.FacturaElectronica;
}

bool TFacturaElectronicaCobro::EsFacturaElectronica() const {
  // A fallback that turns the document into "PSP" or "NCP" makes this false, so the checks that
  // run after it return at once.
  return iTipo == 3 && Motor.TipoComprobante != QLatin1String("PSP") && Motor.TipoComprobante != QLatin1String("NCP");
}

void TFacturaElectronicaCobro::VerificarYHacerFacturaElectronica() {
  if (!EsFacturaElectronica()) return;
  // Comes before any request: its exception stops the step with nothing sent.
  VerificarDocumentoCliente();
  if (Pais() == QLatin1String("panama")) HacerFacturaElectronicaPanama();
  else SolicitarCAE();
}

void TFacturaElectronicaCobro::VerificarDocumentoCliente() {
  if (Pais() != QLatin1String("argentina")) return;
  const QString cuit = Columna(Motor.Clientes, "sCUIT");
  // A CUIT that fails here does not end the check; a document of 4 or more characters still lets
  // the sale through.
  if (cuit.size() > 10 && ValidarCUIT(cuit)) return;
  if (Columna(Motor.Clientes, "sDocumento").size() > 3) return;
  // The buyer's document typed for this sale is what the request sends in place of the
  // customer's.
  if (Motor.DocumentoCliente.trimmed().size() > 3) return;
  throw EErrorCliente(QStringLiteral("El cliente no tiene configurado CUIT / DNI."));
}

void TFacturaElectronicaCobro::VerificarModoOffline() {
  if (!EsFacturaElectronica() || !offline) return;
  // A fallback that succeeds returns normally, and the checks after this one see the document as
  // it left it.
  if (!ResolverComprobanteSinCAE(QStringLiteral("Modo Offline.")))
    throw Excepcion(QStringLiteral("Error de Factura Electrónica."));
}

void TFacturaElectronicaCobro::VerificarCAE() {
  if (!EsFacturaElectronica()) return;
  const QString cae = Motor.ResultadoFE.CAE;
  const QString vencimiento = Motor.ResultadoFE.CAEFchVto;
  // EsCAEA is not consulted: a document under a CAEA is measured by the same lengths. These count
  // the untrimmed text, so 14 digits and a trailing space are refused.
  if (!cae.trimmed().isEmpty() && !vencimiento.trimmed().isEmpty() && cae.size() == 14 && vencimiento.size() == 8)
    return;
  ImpresionEnCurso = false;
  LimpiarTokenSignAFIP();
  const QString motivo =
      QStringLiteral("Error de Factura Electrónica: No se pudieron obtener el CAE y la Fch.Vto.CAE. (CAE: ") + cae +
      QStringLiteral(" FchVtoCAE:") + vencimiento + QStringLiteral(")");
  // Nothing is thrown here, unlike in offline mode; the engine learns of the failure from
  // MensajeErrorFE. The values received go only into the fallback's reason.
  if (!ResolverComprobanteSinCAE(motivo))
    Motor.MensajeErrorFE = QStringLiteral("Error de Factura Electrónica: No se pudieron obtener el CAE y la Fch.Vto.CAE.");
}

void TFacturaElectronicaCobro::CompletarDatosQR() {
  if (!EsFacturaElectronica()) return;
  TQRFE& qr = Motor.DatosQR;
  InicializarQRFE(qr, Motor.EsCAEA);
  AsignarTipoComprobanteQRFE(qr, Motor.TipoComprobante);
  // The receiver the request sent: the document typed for this sale wins over the customer's.
  const QString documentoVenta = Motor.DocumentoCliente.trimmed();
  // The typed document is passed with an empty CUIT so that the customer's own CUIT cannot take
  // its place.
  if (documentoVenta.isEmpty())
    AsignarReceptorQRFE(qr, Columna(Motor.Clientes, "sCUIT"), Columna(Motor.Clientes, "sDocumento"));
  else AsignarReceptorQRFE(qr, QString(), documentoVenta);
  // The QR carries the receiver the authority holds for the document: WSFEv1's request also
  // takes a final consumer's placeholder document ("99999999") as none.
  if (Motor.Clientes && !UsarWSMTXCA) {
    // The text holds type and number split by a space: "96 12345678" gives tipoDocRec 96 and
    // nroDocRec 12345678. When empty, the receiver assigned above stays.
    const QString comprador = CompradorFE(*Motor.Clientes, Motor.DocumentoCliente);
    if (!comprador.isEmpty()) {
      qr.tipoDocRec = comprador.section(QLatin1Char(' '), 0, 0).toInt();
      qr.nroDocRec = comprador.section(QLatin1Char(' '), 1, 1).toLongLong();
    }
  }
  qr.fecha = Ahora().date().toString(QStringLiteral("yyyy-MM-dd"));
  qr.nroCmp = Motor.NumeroComprobante;
  qr.importe = Motor.Total.ADouble();
  // A 14-digit number fits a double exactly (whole numbers do up to 2^53, about 9.0e15). An empty
  // or non-numeric CAE gives 0.
  qr.codAut = static_cast<double>(Motor.ResultadoFE.CAE.trimmed().toLongLong());
}

void TFacturaElectronicaCobro::LimpiarEtiqueta() {
  if (Motor.EtiquetaEstado) {
    Motor.EtiquetaEstado->SetCaption(QString());
    Motor.EtiquetaEstado->Repaint();
  }
  // Pumping messages can run other handlers before this returns, so callers should not assume the
  // window's state is unchanged.
  if (Motor.MostrarEstado) QCoreApplication::processEvents();
}

void InstalarPasosFacturaElectronica() {
  // Starts from the installed set because InstalarPasosCobro receives a whole one; a fresh
  // TPasosCobro would drop the other steps.
  TPasosCobro pasos = PasosCobro();
  // The lambdas capture nothing and find the step through De(M), so one installation serves every
  // engine.
  pasos.EsFacturaElectronica = [](TCobrarVenta& M) { return TFacturaElectronicaCobro::De(M).EsFacturaElectronica(); };
  pasos.VerificarYHacerFacturaElectronica = [](TCobrarVenta& M) {
    TFacturaElectronicaCobro::De(M).VerificarYHacerFacturaElectronica();
  };
  InstalarPasosCobro(pasos);
}
