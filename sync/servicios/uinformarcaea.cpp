#include "sync/servicios/uinformarcaea.h"

#include "data/globales.h"
#include "data/globales_estructuras.h"
#include "data/globales_fiscal.h"
#include "data/globales_memoria.h"
#include "data/reloj.h"
#include "einvoice/uafip.h"
#include "einvoice/uconvertirpsp.h"
#include "einvoice/upendientesfe.h"
#include "platform/memtable.h"
#include "settings/udatosempresa.h"

#include <QMutexLocker>
#include <exception>

namespace {

QString AhoraTexto() { return Ahora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")); }

QString Importe(double Total) { return QString::number(Total, 'f', 2); }

// The oldest unreported CAEA sale of this point of sale. The customer is joined only as the sales
// list shows it: a sale whose customer is gone is still selected, so its report fails on that
// sale instead of the run skipping it (the next sale would be refused as not the oldest).
// Sales of the same second keep their stored order, as the report's own "older sale" check does.
QString SentenciaSiguienteVenta(int PuntoVenta) {
  return QStringLiteral(
             "SELECT V.id, V.idTipoDoc, CASE WHEN IFNULL(V.idPVCAEA,0)<>0 THEN V.idPVCAEA ELSE V.idPV END AS idPV, "
             "V.idNumDoc, V.rTotBruto, V.idPVCAEA, V.fCAEAInformado, C.sRazonSocial "
             "FROM Ventas V LEFT JOIN Clientes C ON C.id=V.idCliente "
             "WHERE V.idPV=%1 AND IFNULL(V.idPVCAEA,0)<>0 AND V.fCAEAInformado IS NULL AND V.rTotBruto>0.3 "
             "AND V.DeletedOn IS NULL "
             "ORDER BY datetime(V.fDocumento), V.fDocumento, V.idNumDoc LIMIT 1")
      .arg(PuntoVenta);
}

// The newest sale of that type this point of sale reported at its CAEA point of sale. Only
// reported sales count: an unreported one says nothing of what the authority holds.
QString SentenciaUltimoInformado(int PuntoVenta, int PuntoVentaCAEA, const QString& Tipo) {
  return QStringLiteral(
             "SELECT idNumDoc FROM Ventas WHERE idPV=%1 AND idPVCAEA=%2 AND rTotBruto>0.3 AND DeletedOn IS NULL "
             "AND idTipoDoc=%3 AND fCAEAInformado IS NOT NULL "
             "ORDER BY datetime(fCAEAInformado) DESC, idNumDoc DESC LIMIT 1")
      .arg(PuntoVenta)
      .arg(PuntoVentaCAEA)
      .arg(QuotedStr(Tipo));
}

QString Campo(TMemTable& t, const char* Nombre) { return t.FieldByName(QLatin1String(Nombre)).AsString(); }

}  // namespace

TInformarCAEAThread::TAjustesCAEA TInformarCAEAThread::AjustesActuales() {
  TAjustesCAEA a;
  a.PuntoVenta = idPV;
  a.PuntoVentaCAEA = idPVCAEA;
  a.CUIT = CUITEmpresaNumero();
  a.FacturaElectronica = iTipo == 3;
  return a;
}

TInformarCAEAThread::TInformarCAEAThread(std::function<void(int)> Estado, const TAjustesCAEA& Ajustes, QObject* parent)
    : THiloServicio(parent), m_estado(std::move(Estado)), m_ajustes(Ajustes) {}

TInformarCAEAThread::~TInformarCAEAThread() {
  Detener();
  wait();
}

QString TInformarCAEAThread::UltimoError() const {
  QMutexLocker l(&m_mutexError);
  return m_ultimoError;
}

void TInformarCAEAThread::AvisarEstado(int Estado) const {
  if (!m_estado) return;
  try {
    m_estado(Estado);
  } catch (...) {
  }
}

void TInformarCAEAThread::run() {
  try {
    EscribirLogTiempoDetalle(QStringLiteral("INICIO Informando CAEA ") + AhoraTexto());
  } catch (...) {
  }
  m_fallo = false;
  AvisarEstado(1);

  try {
    QStringList columnas;
    bool conCAEA = false;
    {
      TConexionDelHilo conexion;
      conCAEA = CreaEstructuraEnStringList(QStringLiteral("Ventas"), columnas) && TieneColumnasCAEA(columnas);
    }
    // Without the CAEA columns this database holds no CAEA sale.
    while (conCAEA && !Detenido()) {
      TMemTable qVentas;
      QString error;
      {
        TConexionDelHilo conexion;
        if (!CargarQueryDesdeFS(SentenciaSiguienteVenta(m_ajustes.PuntoVenta), qVentas, &error)) {
          QMutexLocker l(&m_mutexError);
          m_ultimoError = error;
          m_fallo = true;
          break;
        }
      }
      if (qVentas.IsEmpty()) break;
      qVentas.First();
      if (!Informar(Campo(qVentas, "id"), Campo(qVentas, "idTipoDoc"), Campo(qVentas, "idPV"),
                    Campo(qVentas, "idNumDoc"), qVentas.FieldByName(QStringLiteral("rTotBruto")).AsFloat())) {
        m_fallo = true;
        break;
      }
      if (!Esperar(kPausaEntreVentas)) break;
    }
  } catch (const std::exception& e) {
    m_fallo = true;
    QMutexLocker l(&m_mutexError);
    m_ultimoError = MensajeDe(e);
    EscribirLogError(QStringLiteral("Informar CAEA: ") + m_ultimoError);
  } catch (...) {
    m_fallo = true;
  }

  AvisarEstado(m_fallo.load() ? 2 : 0);
  try {
    EscribirLogTiempoDetalle(QStringLiteral("FIN Informando CAEA ") + AhoraTexto());
  } catch (...) {
  }
}

bool TInformarCAEAThread::Informar(const QString& Id, const QString& Tipo, const QString& PuntoVenta,
                                   const QString& Numero, double Total) {
  // A usable ticket first (a still valid one is reused): without it the authority's number is
  // unknown and the check below would be skipped.
  if (m_ajustes.FacturaElectronica) {
    try {
      (void)IniciarSesionFE();
    } catch (...) {
      // The report itself logs in again and fails with the authority's text.
    }
  }

  TMemTable qUltimo;
  QString error;
  {
    TConexionDelHilo conexion;
    if (!CargarQueryDesdeFS(SentenciaUltimoInformado(m_ajustes.PuntoVenta, m_ajustes.PuntoVentaCAEA, Tipo), qUltimo,
                            &error)) {
      QMutexLocker l(&m_mutexError);
      m_ultimoError = error;
      return false;
    }
  }
  qint64 local = 0;
  if (!qUltimo.IsEmpty()) {
    qUltimo.First();
    local = qUltimo.FieldByName(QStringLiteral("idNumDoc")).AsInteger();
  }

  TFEConsultarUltimoAutorizadoResult ultimo;
  TAFIPFEv1::UltimoComprobanteAutorizado(TokenFE(), SignFE(), m_ajustes.CUIT, m_ajustes.PuntoVentaCAEA, Tipo, ultimo);
  if (ultimo.Exito && ultimo.CbteNro > 0 && ultimo.CbteNro != local) {
    EscribirLogTiempoDetalle(QStringLiteral("Último error: el número del ultimo comprobante informado (") +
                             QString::number(local) +
                             QStringLiteral(") no coincide con el número del ultimo informado en ARCA (") +
                             QString::number(ultimo.CbteNro) + QStringLiteral(")."));
    return false;
  }

  {
    QMutexLocker l(&m_mutexError);
    m_ultimoError.clear();
  }
  EscribirLog(QStringLiteral("Informando CAEA ") + Id + QStringLiteral(" - ") + AhoraTexto());
  const QString pie = QStringLiteral(" por un importe de $") + Importe(Total);
  const QString fallo = QStringLiteral("Error al informar: ") + Tipo + QStringLiteral(" - ") + PuntoVenta +
                        QStringLiteral(" - ") + Numero + pie;
  QString mensaje;
  try {
    InformarCAEAVenta(Id, mensaje);
  } catch (const std::exception& e) {
    {
      QMutexLocker l(&m_mutexError);
      m_ultimoError = OcultarCredenciales(MensajeDe(e));
    }
    EscribirLog(fallo);
    EscribirLog(QStringLiteral("Último error: ") + UltimoError());
    return false;
  } catch (...) {
    EscribirLog(fallo);
    return false;
  }

  // A report without an error text that left the sale unreported (nothing was sent: a point of
  // sale that is not an electronic-invoice one) would select the same sale again forever.
  QString numeroInformado;
  if (mensaje.isEmpty()) {
    TMemTable venta;
    TConexionDelHilo conexion;
    if (CargarQueryDesdeFS(QStringLiteral("SELECT idNumDoc, fCAEAInformado FROM Ventas WHERE id=") + QuotedStr(Id),
                           venta, &error) &&
        !venta.IsEmpty()) {
      venta.First();
      if (venta.FieldByName(QStringLiteral("fCAEAInformado")).IsNull())
        mensaje = QStringLiteral("La venta no quedó informada.");
      else
        numeroInformado = Campo(venta, "idNumDoc");
    } else {
      mensaje = error.isEmpty() ? QStringLiteral("La venta no quedó informada.") : error;
    }
  }

  if (!mensaje.isEmpty()) {
    mensaje = OcultarCredenciales(mensaje);
    {
      QMutexLocker l(&m_mutexError);
      m_ultimoError = mensaje;
    }
    EscribirLog(fallo);
    EscribirLog(QStringLiteral("Último error: ") + mensaje);
    return false;
  }
  // The authority may have given the sale another number: the line names the one it holds now.
  EscribirLog(QStringLiteral("Informado: ") + Tipo + QStringLiteral(" - ") + PuntoVenta + QStringLiteral(" - ") +
              (numeroInformado.isEmpty() ? Numero : numeroInformado) + pie);
  return true;
}
