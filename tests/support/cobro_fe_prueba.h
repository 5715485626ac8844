#pragma once
// Whole charges at an electronic-invoice point of sale: the whole-charge fixture
// (tests/support/cobro_completo_prueba.h) with its point of sale 3 of kind 3 signing with the
// fake authority's certificate and key, the fake authority in process (TAfipPrueba) with every
// host pointed at it, Argentina and the fake's CUIT as the company's, the checkout's e-invoice
// step installed by e-invoicing's installer, and the final consumer carrying the placeholder
// document the authority takes. The CAEA point of sale is 7 (the fixture's row); no fortnight's
// CAEA is set until a test sets one (CAEA()). The pause seam records the waits and moves the
// fixed clock, so the e-invoice step's 4000 ms wait is recorded, not waited.
//
// Header-only: a test program that includes it links mostrova_einvoice, mostrova_afip_local,
// mostrova_test_cobro and mostrova_printing.

#include "checkout/upasoscobro.h"
#include "data/globales_fiscal.h"
#include "data/globales_memoria.h"
#include "einvoice/uafip.h"
#include "einvoice/ucaea.h"
#include "einvoice/uinstalarfacturaelectronica.h"
#include "einvoice/uservicios_afip.h"
#include "platform/memtable.h"
#include "platform/sqlbd_pruebas.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "sale/uventaencurso.h"
#include "tests/support/afip_prueba.h"
#include "tests/support/cobro_completo_prueba.h"
#include "tools/afip-local/baseafip.h"

#include <memory>
#include <tuple>

class EntornoCobroFE : public EntornoCobroCompleto {
protected:
  static constexpr int kPuntoVentaCAEA = 7;
  static constexpr int kTipoFCB = 6;  // the authority's code of an FCB
  static constexpr int kTipoNCB = 8;

  void SetUp() override {
    EntornoCobroCompleto::SetUp();
    if (HasFatalFailure()) return;
    OlvidarAutorizacionesSinVenta();
    m_guardados = {sPais, sCUIT, bFEEnProduccion, UsarWSMTXCA, offline};
    m_caea = {AFIPCAEA1Q, AFIPCAEA1QFECHA, AFIPCAEA1QVIGENCIA, AFIPCAEA2Q, AFIPCAEA2QFECHA, AFIPCAEA2QVIGENCIA};
    sPais = QStringLiteral("Argentina");
    sCUIT = QString::fromLatin1(kCuitAfipLocal);
    iTipo = 3;
    idPVCAEA = kPuntoVentaCAEA;
    bFEEnProduccion = true;
    UsarWSMTXCA = false;
    offline = false;
    rMontoMaximoTicket = 99999999;
    AFIPCAEA1Q = AFIPCAEA1QFECHA = AFIPCAEA1QVIGENCIA = AFIPCAEA2Q = AFIPCAEA2QFECHA = AFIPCAEA2QVIGENCIA = QString();
    OlvidarTicketsAFIP();

    afip = std::make_unique<TAfipPrueba>();
    m_pasos = PasosCobro();
    InstalarGanchosFacturaElectronica();
    // The fortnight's CAEA is what each test sets, not what the fake would issue at the login.
    InstalarPasoCAEA({});
    RegistrarServicioLoginCMS(true);
    RegistrarServicioWSFEv1(true);
    RegistrarServicioMTXCA(true);

    Ejecutar(QStringLiteral("UPDATE Puntosventa SET itipo = 3, bfeenproduccion = 'T', safipcrt = %1, safipkey = %2 "
                            "WHERE idpv = %3")
                 .arg(QuotedStr(afip->CertificadoPV()), QuotedStr(afip->LlavePV()), QString::number(kPuntoVenta)));
    // The authority refuses a final consumer without a document; this is the placeholder it takes.
    Ejecutar(QStringLiteral("UPDATE Clientes SET sdocumento = '99999999' WHERE scodcliente = '1'"));
    Ejecutar(QStringLiteral("UPDATE Clientes SET scuit = '30712345671' WHERE scodcliente = '3'"));
    ASSERT_NO_THROW(CargarTablaEnMemoria(QStringLiteral("Clientes"), Clientes));
    ElegirCliente(QStringLiteral("1"));
    Log().Limpiar();
  }

  void TearDown() override {
    InstalarPasosCobro(m_pasos);
    motor.reset();
    afip.reset();
    OlvidarTicketsAFIP();
    std::tie(sPais, sCUIT, bFEEnProduccion, UsarWSMTXCA, offline) = m_guardados;
    std::tie(AFIPCAEA1Q, AFIPCAEA1QFECHA, AFIPCAEA1QVIGENCIA, AFIPCAEA2Q, AFIPCAEA2QFECHA, AFIPCAEA2QVIGENCIA) = m_caea;
    idPVCAEA = 0;
    EntornoCobroCompleto::TearDown();
  }

  // The fortnight's CAEA settings: Quincena 1 or 2, its code, its period "yyyymm" and validity.
  static void CAEA(int Quincena, const QString& Codigo, const QString& Periodo, const QString& Vigencia) {
    if (Quincena == 1) std::tie(AFIPCAEA1Q, AFIPCAEA1QFECHA, AFIPCAEA1QVIGENCIA) = std::tie(Codigo, Periodo, Vigencia);
    else std::tie(AFIPCAEA2Q, AFIPCAEA2QFECHA, AFIPCAEA2QVIGENCIA) = std::tie(Codigo, Periodo, Vigencia);
  }

  // The fake's store, read beside it (its own connection).
  TBaseAfip BaseAfip() { return TBaseAfip(afip->Afip().Archivo("afip-local.db")); }
  // The documents the fake authorised for this point of sale and type.
  int DocumentosEnAfip(int CbteTipo = kTipoFCB) {
    const auto filas = BaseAfip().Consultar(
        QStringLiteral("SELECT count(*) FROM comprobantes WHERE ptovta = ? AND cbtetipo = ? AND resultado = 'A'"),
        {kPuntoVenta, CbteTipo});
    return filas.empty() ? -1 : filas[0][0].toInt();
  }
  // The fake's last document of this point of sale and type.
  std::optional<TComprobanteAfip> UltimoEnAfip(int CbteTipo = kTipoFCB) {
    TBaseAfip base = BaseAfip();
    const qint64 cuit = QString::fromLatin1(kCuitAfipLocal).toLongLong();
    const qint64 ultimo = base.UltimoAutorizado(cuit, kPuntoVenta, CbteTipo);
    if (ultimo <= 0) return std::nullopt;
    return base.Comprobante(cuit, kPuntoVenta, CbteTipo, ultimo);
  }
  int Solicitudes() const { return afip->Afip().Peticiones(QStringLiteral("FECAESolicitar")); }
  int PeticionesAfip() const {
    int n = 0;
    for (const char* op : {"loginCms", "FEDummy", "FECompUltimoAutorizado", "FECAESolicitar", "FECompConsultar"})
      n += afip->Afip().Peticiones(QString::fromLatin1(op));
    return n;
  }

  // The stored documents with their authorisation: type, number, CAE, due date, CAEA point of sale.
  QList<QVariantMap> DocumentosFE() {
    return Filas(QStringLiteral("SELECT id, idtipodoc, idnumdoc, cae, caefchvto, idpvcaea, rtotbruto FROM Ventas "
                                "ORDER BY rowid"));
  }

  std::unique_ptr<TAfipPrueba> afip;

private:
  TPasosCobro m_pasos;  // as the checkout's fixture left them
  std::tuple<QString, QString, bool, bool, bool> m_guardados;
  std::tuple<QString, QString, QString, QString, QString, QString> m_caea;
};
