#pragma once
// The sales tab's logic over the checkout fixture: sales charged through the real engine, and
// stored records for what a charge here cannot make (another point of sale, a CAEA sale, deleted
// or old sales, a customer with an apostrophe). The log is captured and read for secrets.
#include "backoffice/uventas.h"
#include "data/fechahora.h"
#include "data/globales.h"
#include "data/globales_caja.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "platform/memtable.h"
#include "printing/uventasimprimir.h"
#include "settings/udatosempresa.h"
#include "sync/umodelo.h"
#include "tests/support/cobro_prueba.h"
#include "tools/nube-local/modelo.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <optional>

class EntornoVentasTab : public EntornoCobro {
protected:
  void SetUp() override {
    EntornoCobro::SetUp();
    if (HasFatalFailure()) return;
    Ejecutar(QStringLiteral("INSERT INTO Clientes (id, idempresa, scodcliente, srazonsocial, scondicioniva, bactivo, "
                            "rtopedescuento, rcoeficientedgr, semail) VALUES (%1, %2, '9', 'O''BRIEN SEAN', "
                            "'Consumidor Final', 'T', 100, 1, 'obrien@correo.com.ar')")
                 .arg(QuotedStr(kClienteObrien), QuotedStr(kIdEmpresa)));
  }
  void TearDown() override {
    for (const QString& linea : Log().Textos())
      for (const char* secreto : {"clave", "token", "password", "secret"})
        EXPECT_FALSE(linea.contains(QLatin1String(secreto), Qt::CaseInsensitive)) << linea.toStdString();
    EntornoCobro::TearDown();
  }

  // More tables of the local database, built from the cloud's models as the synchronisation builds
  // them.
  void CrearTablasDelModelo(std::initializer_list<const char*> Tablas) {
    for (const char* t : Tablas) {
      const QString tabla = QLatin1String(t);
      QString error;
      ASSERT_TRUE(EjecutarQuery(
          tabla, Modelo::SentenciaCrearTablaDesdeModelo(tabla, QString::fromUtf8(DocumentoModelo(tabla))), error))
          << t << ": " << error.toStdString();
    }
  }

  inline static const QString kClienteObrien = QStringLiteral("12121212-0000-0000-0000-000000000009");

  // A stored sale as another terminal, the cloud or an older version left it.
  struct TRegistro {
    QString Tipo = QStringLiteral("FCB");
    int PV = kPuntoVenta;
    int PVCAEA = 0;
    qint64 Numero = 1;
    QString Cond = QStringLiteral("CDO");  // empty: NULL
    double Bruto = 100;
    std::optional<double> Saldo;
    std::optional<QString> Anulado = QStringLiteral("F");  // empty: NULL
    QString Cliente;                                       // empty: customer "1"
    std::optional<TFechaHora> Fecha;                       // document and load time (local); empty: now
    bool Borrada = false;
    QString CAE;
  };
  QString Registrar(const TRegistro& R) {
    const QString id = CrearGUID();
    const TFechaHora fecha = R.Fecha.value_or(AhoraFH());
    const int aplic = R.Tipo.startsWith(QLatin1String("NC")) ? 1 : -1;
    Ejecutar(
        QStringLiteral("INSERT INTO Ventas (id, idempresa, idtipodoc, idpv, idpvcaea, idnumdoc, idcliente, fdocumento, "
                       "fcarga, scondventa, rtotneto, rtotimpuestos, rtotdescuento, rtotpromociones, rtotbruto, "
                       "rtotsaldo, banulado, iaplicstock, cae, deletedon) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %8, "
                       "%9, %10, %11, 0, 0, %12, %13, %14, %15, %16, %17)")
            .arg(QuotedStr(id), QuotedStr(kIdEmpresa), QuotedStr(R.Tipo), QString::number(R.PV),
                 QString::number(R.PVCAEA), QString::number(R.Numero),
                 QuotedStr(R.Cliente.isEmpty() ? IdCliente(QStringLiteral("1")) : R.Cliente), FechaAISOUTCSQL(fecha),
                 R.Cond.isEmpty() ? QStringLiteral("NULL") : QuotedStr(R.Cond))
            .arg(FormatearNumeroSQL(R.Bruto / 1.21), FormatearNumeroSQL(R.Bruto - R.Bruto / 1.21),
                 FormatearNumeroSQL(R.Bruto), R.Saldo ? FormatearNumeroSQL(*R.Saldo) : QStringLiteral("NULL"),
                 R.Anulado ? QuotedStr(*R.Anulado) : QStringLiteral("NULL"), QString::number(aplic),
                 R.CAE.isEmpty() ? QStringLiteral("NULL") : QuotedStr(R.CAE),
                 R.Borrada ? FechaAISOUTCSQL(fecha) : QStringLiteral("NULL")));
    return id;
  }

  // A sale charged through the engine: the lines (code, quantity) and the payment lines already
  // added to Tarjetas; "CRE" stores a credit sale.
  QString Cobrar(std::initializer_list<std::pair<const char*, double>> Lineas,
                 const QString& Cond = QStringLiteral("CDO")) {
    for (const auto& [codigo, cantidad] : Lineas)
      AgregarRenglon(QString::fromLatin1(codigo), Currency::DesdeDouble(cantidad));
    auto m = NuevoMotor();
    m->CondicionVenta = Cond;
    // What the payment window hands the engine.
    m->TotalTarjeta = Currency::DesdeDouble(Tarjetas.TotalTarjeta());
    m->TotalEfectivoEntregado = Currency::DesdeDouble(Tarjetas.TotalEfectivoEntregado());
    Guardar(*m);
    const QString id = m->IdVenta;
    Tarjetas.Clear();
    tblRenglones.EmptyTable();
    return id;
  }

  // The filters of a fresh tab: today, "Solo este PV" on, the operator may see sales.
  TFiltroVentas Filtro() {
    TFiltroVentas f;
    f.Desde = f.Hasta = AhoraFH().Fecha();
    f.SoloEstePV = true;
    f.PuntoVenta = kPuntoVenta;
    return f;
  }
  // The list as the tab loads it.
  void Listar(const TFiltroVentas& F, TMemTable& Destino) {
    QString error;
    ASSERT_TRUE(CargarQueryDesdeFS(SentenciaListaVentas(F), Destino, &error)) << error.toStdString();
  }
  QStringList Ids(const TFiltroVentas& F) {
    TMemTable t;
    Listar(F, t);
    QStringList ids;
    for (t.First(); !t.Eof(); t.Next()) ids << t.FieldByName(QStringLiteral("id")).AsString();
    return ids;
  }
  // The listed row of one sale.
  TFilaVenta Listada(const QString& Id, TMemTable& Destino) {
    TFiltroVentas f = Filtro();
    f.IdVenta = Id;
    Listar(f, Destino);
    Destino.First();
    return FilaVentaActual(Destino);
  }
};
