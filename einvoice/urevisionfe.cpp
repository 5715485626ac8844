// The review of electronic invoices: the list's statement, the decision for each answer of the
// tax authority, the two corrections and the loop over the listed sales.

#include "einvoice/urevisionfe.h"

#include "data/globales.h"
#include "data/globales_fiscal.h"
#include "data/globales_textos.h"
#include "einvoice/ucaea.h"
#include "platform/dataset.h"
#include "platform/excepcion.h"
#include "settings/udatosempresa.h"

#include <charconv>
#include <cmath>

namespace {

// The columns both selections give, in the list's order and under its names.
const char* const kColumnasRevision =
    "V.id AS id, V.fDocumento AS fDocumento, strftime('%Y%m%d', V.fDocumento, 'localtime') AS fCAE, "
    "V.idTipoDoc AS idTipoDoc, V.idPV AS idPV, V.idNumDoc AS idNumDoc, V.rTotBruto AS rTotBruto, V.CAE AS CAE, "
    "V.CAEFchVto AS CAEFchVto, V.idPVCAEA AS idPVCAEA, C.sRazonSocial AS sRazonSocial, "
    "C.sCodCliente AS sCodCliente, C.sCUIT AS sCUIT";

QString Documento(const TFilaRevisionFE& f) {
  return f.TipoDoc + QLatin1Char('-') + QString::number(f.PV) + QLatin1Char('-') + QString::number(f.Numero);
}

}  // namespace

QString ConsultaRevisionFE(int PuntoVenta) {
  const QString desde = QStringLiteral("SELECT ") + QLatin1String(kColumnasRevision) +
                        QStringLiteral(" FROM Ventas V LEFT JOIN Clientes C ON C.id = V.idCliente"
                                       " WHERE V.idTipoDoc <> 'PSP' AND V.DeletedOn IS NULL AND V.idPV = ") +
                        QString::number(PuntoVenta);
  // A deleted twin is no longer a second document of that number. On an electronic-invoice point
  // of sale a CAE never stored is as missing as an empty one.
  const QString gemela = QStringLiteral(
      "COALESCE(V.idPVCAEA, 0) = 0 AND EXISTS (SELECT 1 FROM Ventas D WHERE D.id <> V.id"
      " AND D.idEmpresa = V.idEmpresa AND D.idTipoDoc = V.idTipoDoc AND D.idPV = V.idPV"
      " AND D.idNumDoc = V.idNumDoc AND COALESCE(D.idPVCAEA, 0) = 0 AND D.DeletedOn IS NULL)");
  return desde + QStringLiteral(" AND (") + gemela + QStringLiteral(" OR V.CAE = '')") +
         QStringLiteral(" UNION ALL ") + desde +
         QStringLiteral(" AND EXISTS (SELECT 1 FROM PuntosVenta P WHERE P.idPV = V.idPV AND P.iTipo = 3"
                        " AND P.DeletedOn IS NULL)"
                        " AND LENGTH(COALESCE(V.CAE, '')) < 6 AND COALESCE(V.idPVCAEA, 0) = 0"
                        " ORDER BY idTipoDoc, idPV, idNumDoc DESC");
}

std::vector<TFilaRevisionFE> FilasRevisionFE(TDataSet& Consulta) {
  std::vector<TFilaRevisionFE> filas;
  if (!Consulta.Active()) return filas;
  const int actual = Consulta.RecNo();
  for (int i = 0; i < Consulta.RecordCount(); ++i) {
    if (!Consulta.MoverA(i)) continue;
    TFilaRevisionFE f;
    f.Id = Consulta.FieldByName(QStringLiteral("id")).AsString();
    f.FDocumento = Consulta.FieldByName(QStringLiteral("fDocumento")).AsString();
    f.FCAE = Consulta.FieldByName(QStringLiteral("fCAE")).AsString();
    f.TipoDoc = Consulta.FieldByName(QStringLiteral("idTipoDoc")).AsString();
    f.PV = int(Consulta.FieldByName(QStringLiteral("idPV")).AsInteger());
    f.Numero = Consulta.FieldByName(QStringLiteral("idNumDoc")).AsInteger();
    f.TotBruto = Consulta.FieldByName(QStringLiteral("rTotBruto")).AsFloat();
    f.CAE = Consulta.FieldByName(QStringLiteral("CAE")).AsString();
    f.CAEFchVto = Consulta.FieldByName(QStringLiteral("CAEFchVto")).AsString();
    f.PVCAEA = int(Consulta.FieldByName(QStringLiteral("idPVCAEA")).AsInteger());
    filas.push_back(std::move(f));
  }
  if (actual >= 0) (void)Consulta.MoverA(actual);
  return filas;
}

TAccionRevisionFE AccionRevisionFE(bool CAEVacio, bool MismoCAE, bool MismoImporte, bool MismoDia) {
  using A = TAccionRevisionFE;
  if (MismoCAE) {
    if (CAEVacio) return A::Ninguna;
    return MismoImporte && MismoDia ? A::Ninguna : A::PasarACAEA;
  }
  return MismoImporte ? A::AdoptarCAE : A::PasarACAEA;
}

bool MismoImporteFE(const QString& ImpTotal, double TotBruto) {
  const QByteArray texto = ImpTotal.trimmed().toLatin1();
  double total = 0;
  const char* fin = texto.constData() + texto.size();
  const auto [resto, error] = std::from_chars(texto.constData(), fin, total);
  if (texto.isEmpty() || error != std::errc() || resto != fin) return false;
  const float diferencia = static_cast<float>(total) - static_cast<float>(TotBruto);
  return std::fabs(diferencia) <= 1.0f;
}

TAccionRevisionFE AccionSegunRespuestaFE(const TFilaRevisionFE& Fila, const TFEConsultarComprobanteResult& Respuesta) {
  if (Respuesta.Resultado != QLatin1String("A")) return TAccionRevisionFE::PasarACAEA;
  const bool mismoDia = !Fila.FCAE.isEmpty() && Respuesta.FchProceso.startsWith(Fila.FCAE);
  return AccionRevisionFE(Fila.CAE.isEmpty(), Fila.CAE == Respuesta.CodAutorizacion,
                          MismoImporteFE(Respuesta.ImpTotal, Fila.TotBruto), mismoDia);
}

bool AdoptarCAE(const QString& IdVenta, const QString& CAE, const QString& FchVto) {
  QString error;
  return EjecutarQuery(QStringLiteral("Ventas"),
                       QStringLiteral("UPDATE Ventas SET UpdatedOn = NULL, idPVCAEA = 0, CAE = %1, CAEFchVto = %2 "
                                      "WHERE id = %3")
                           .arg(QuotedStr(CAE), QuotedStr(FchVto), QuotedStr(IdVenta)),
                       error);
}

bool PasarACAEA(const TFilaRevisionFE& Fila) {
  const int puntoVentaCAEA = idPVCAEA;
  if (puntoVentaCAEA <= 0) {
    EscribirLog(QStringLiteral("FE Revisar ") + Documento(Fila) + QStringLiteral(": sin punto de venta CAEA, sin cambios"));
    return false;
  }
  const TFechaHora fecha = ISOAFecha(Fila.FDocumento);
  if (fecha.EsNula()) {
    EscribirLog(QStringLiteral("FE Revisar ") + Documento(Fila) + QStringLiteral(": fecha ilegible, sin cambios"));
    return false;
  }
  const int32_t periodo = PeriodoCAEA(fecha.Fecha());
  const int16_t orden = OrdenCAEA(fecha.Fecha());
  const int64_t cuit = CUITEmpresaNumero();
  QString caea, vigencia, error;
  if (!TAFIPFEv1::ConsultarCAEA(TokenFE(), SignFE(), cuit, periodo, orden, caea, vigencia, error))
    EscribirLog(QStringLiteral("FE Revisar: no se pudo consultar el CAEA: ") + error);
  if (caea.isEmpty() && !TAFIPFEv1::SolicitarCAEA(TokenFE(), SignFE(), cuit, periodo, orden, caea, vigencia, error))
    EscribirLog(QStringLiteral("FE Revisar: no se pudo solicitar el CAEA: ") + error);
  if (caea.isEmpty()) {
    EscribirLog(QStringLiteral("FE Revisar ") + Documento(Fila) + QStringLiteral(": sin CAEA del periodo %1 orden %2, sin cambios")
                                                                      .arg(periodo)
                                                                      .arg(orden));
    return false;
  }
  QString fallo;
  return EjecutarQuery(QStringLiteral("Ventas"),
                       QStringLiteral("UPDATE Ventas SET UpdatedOn = NULL, CAE = %1, CAEFchVto = %2, idPVCAEA = %3 "
                                      "WHERE id = %4")
                           .arg(QuotedStr(caea), QuotedStr(vigencia), QString::number(puntoVentaCAEA),
                                QuotedStr(Fila.Id)),
                       fallo);
}

TResultadoRevisionFE Revisar(const std::vector<TFilaRevisionFE>& Filas, const TProgresoRevisionFE& Progreso) {
  TResultadoRevisionFE r;
  try {
    if (!IniciarSesionFE()) {
      EscribirLog(QStringLiteral("FE Revisar: no se pudo iniciar sesión"));
      return r;
    }
  } catch (const std::exception& e) {
    r.Error = MensajeDe(e);
    EscribirLog(QStringLiteral("FE Revisar: no se pudo iniciar sesión: ") + r.Error);
    return r;
  } catch (...) {
    r.Error = QStringLiteral("Error desconocido");
    EscribirLog(QStringLiteral("FE Revisar: no se pudo iniciar sesión"));
    return r;
  }
  r.Conectado = true;

  const int64_t cuit = CUITEmpresaNumero();
  const int puntoVenta = idPV;
  const int total = int(Filas.size());
  int contador = 1;
  for (const TFilaRevisionFE& fila : Filas) {
    if (Progreso) Progreso(contador, total);
    TFEConsultarComprobanteResult respuesta;
    TAFIPFEv1::ConsultarComprobanteWSFE(TokenFE(), SignFE(), cuit, puntoVenta, fila.TipoDoc, fila.Numero, respuesta);
    if (!respuesta.Exito) {
      ++r.SinRespuesta;
      EscribirLog(QStringLiteral("FE Revisar ") + Documento(fila) + QStringLiteral(": sin respuesta de la consulta"));
    } else {
      switch (AccionSegunRespuestaFE(fila, respuesta)) {
        case TAccionRevisionFE::Ninguna:
          break;
        case TAccionRevisionFE::AdoptarCAE:
          EscribirLog(QStringLiteral("FE Revisar ") + Documento(fila) + QStringLiteral(": adopta el CAE ") +
                      respuesta.CodAutorizacion);
          // A failed update is only logged: the reloaded list shows the sale still in error.
          if (AdoptarCAE(fila.Id, respuesta.CodAutorizacion, respuesta.FchVto)) ++r.Adoptados;
          break;
        case TAccionRevisionFE::PasarACAEA:
          EscribirLog(QStringLiteral("FE Revisar ") + Documento(fila) + QStringLiteral(": pasa a CAEA (resultado '") +
                      respuesta.Resultado + QStringLiteral("')"));
          if (PasarACAEA(fila)) ++r.PasadosACAEA;
          break;
      }
    }
    ++contador;
  }
  return r;
}
