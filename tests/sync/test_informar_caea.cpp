// The background CAEA reporting: runs of the thread over the e-invoicing charge fixture's encrypted
// database and the fake authority, its icon states recorded, its 2,000 ms pauses through the
// pacing seam (recorded, the fixed clock moved), the log read back line by line.
#include "tests/support/conversion_prueba.h"

#include "data/reloj.h"
#include "sync/servicios/uinformarcaea.h"
#include "tests/support/textos_gtest.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <algorithm>

namespace {

class InformarCAEAFondo : public EntornoConversion {
protected:
  void SetUp() override {
    EntornoConversion::SetUp();
    if (HasFatalFailure()) return;
    caea = CAEADelFake();
    ASSERT_FALSE(HasFailure());
    for (auto& c : m_canal) c->Limpiar();
  }
  void TearDown() override {
    // No line of any channel shows the authority's ticket or the point of sale's key.
    const QStringList secretos = {TokenFE(), SignFE(), LlaveAFIP()};
    for (const auto& canal : m_canal)
      for (const QString& linea : canal->Textos())
        for (const QString& s : secretos) {
          if (s.size() > 8) {
            EXPECT_FALSE(linea.contains(s)) << linea.toStdString();
          }
        }
    EntornoConversion::TearDown();
  }

  // One whole run; AlPausar is called on each pause of the seam with the thread (to stop it).
  void Correr(std::function<void(TInformarCAEAThread&)> AlPausar = {}) {
    {
      QMutexLocker l(&m_mutex);
      estados.clear();
      pausasCAEA.clear();
    }
    TInformarCAEAThread hilo([this](int e) {
      QMutexLocker l(&m_mutex);
      estados << e;
    });
    EstablecerPausa([this, &hilo, AlPausar](int ms) {
      {
        QMutexLocker l(&m_mutex);
        pausasCAEA << ms;
      }
      reloj->Avanzar(ms);
      if (AlPausar) AlPausar(hilo);
    });
    hilo.start();
    const QDeadlineTimer limite(60000);
    while (!hilo.isFinished() && !limite.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(hilo.wait(1000));
    fallo = hilo.FalloInforme();
    ultimoError = hilo.UltimoError();
    // The fixture's own seam again: the thread above is gone.
    EstablecerPausa([this](int ms) {
      pausas.push_back(ms);
      reloj->Avanzar(ms);
    });
  }

  QList<int> Estados() {
    QMutexLocker l(&m_mutex);
    return estados;
  }
  // The 2,000 ms pauses between sales (the report may pause on its own for other lengths).
  int PausasEntreVentas() {
    QMutexLocker l(&m_mutex);
    return int(std::count(pausasCAEA.begin(), pausasCAEA.end(), TInformarCAEAThread::kPausaEntreVentas));
  }
  // The thread's lines of the main log, in order.
  QStringList LineasDelHilo() const {
    QStringList r;
    for (const QString& l : m_canal[0]->Textos())
      if (l.startsWith(QLatin1String("Informando CAEA ")) || l.startsWith(QLatin1String("Informado: ")) ||
          l.startsWith(QLatin1String("Error al informar: ")) || l.startsWith(QStringLiteral("Último error: ")))
        r << l;
    return r;
  }
  // The detailed timed lines (each ends in its timing suffix).
  QStringList Detalle() const { return m_canal[2]->Textos(); }
  int Informados() const { return afip->Afip().Peticiones(QStringLiteral("FECAEARegInformativo")); }
  QString Informado(const QString& Id) { return Cabecera(Id).value("fcaeainformado").toString(); }
  double Total(const QString& Id) {
    return Valor(QStringLiteral("SELECT rtotbruto FROM Ventas WHERE id = ") + QuotedStr(Id)).toDouble();
  }
  void FechaDocumento(const QString& Id, const QString& Fecha) {
    Ejecutar(QStringLiteral("UPDATE Ventas SET fdocumento = %1 WHERE id = %2").arg(QuotedStr(Fecha), QuotedStr(Id)));
  }
  // A document the fake authority already holds at the CAEA point of sale.
  void EnLaAutoridad(int CbteTipo, qint64 Numero) {
    TComprobanteAfip c;
    c.Cuit = CUITEmpresaNumero();
    c.PtoVta = kPuntoVentaCAEA;
    c.CbteTipo = CbteTipo;
    c.CbteNro = Numero;
    c.CbteFch = Ahora().date().addDays(-1).toString(QStringLiteral("yyyyMMdd"));
    c.EmisionTipo = QStringLiteral("CAEA");
    c.CodAutorizacion = caea;
    afip->Afip().AgregarComprobante(c);
  }
  // A CAEA sale of this point of sale that this database reported earlier.
  QString YaInformadaLocal(int Numero) {
    const QString id = VentaCAEA(caea, Numero);
    Ejecutar(QStringLiteral("UPDATE Ventas SET fcaeainformado = '2026-03-01T12:00:00.000Z', "
                            "fdocumento = '2026-03-01T11:00:00.000Z' WHERE id = ") +
             QuotedStr(id));
    return id;
  }
  static QString Linea(const char* Inicio, const QString& PuntoYNumero, double Total) {
    return QLatin1String(Inicio) + QStringLiteral("FCB - ") + PuntoYNumero + QStringLiteral(" por un importe de $") +
           QString::number(Total, 'f', 2);
  }

  QString caea;
  bool fallo = false;
  QString ultimoError;

private:
  QMutex m_mutex;
  QList<int> estados;
  QList<int> pausasCAEA;
};

TEST_F(InformarCAEAFondo, SinVentaSoloInicioYFin) {
  Correr();
  EXPECT_EQ(Estados(), (QList<int>{1, 0}));
  const QStringList detalle = Detalle();
  ASSERT_EQ(detalle.size(), 2) << detalle.join(QLatin1Char('\n')).toStdString();
  const QString momento = Ahora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
  EXPECT_TRUE(detalle[0].startsWith(QStringLiteral("INICIO Informando CAEA ") + momento)) << detalle[0].toStdString();
  EXPECT_TRUE(detalle[1].startsWith(QStringLiteral("FIN Informando CAEA ") + momento)) << detalle[1].toStdString();
  EXPECT_TRUE(LineasDelHilo().isEmpty());
  EXPECT_EQ(PausasEntreVentas(), 0);
  EXPECT_FALSE(fallo);
}

TEST_F(InformarCAEAFondo, TresVentasPorFechaDelDocumentoDosSegundosEntreSi) {
  // Stored in one order, dated in another: the document date decides.
  const QString segunda = VentaCAEA(caea, 2);
  const QString primera = VentaCAEA(caea, 1);
  const QString tercera = VentaCAEA(caea, 3);
  FechaDocumento(primera, QStringLiteral("2026-03-10T10:00:00.000Z"));
  FechaDocumento(segunda, QStringLiteral("2026-03-10T10:05:00.000Z"));
  FechaDocumento(tercera, QStringLiteral("2026-03-10T10:07:00.000Z"));

  const QDateTime inicio = Ahora();
  Correr();
  EXPECT_FALSE(fallo) << ultimoError.toStdString();
  EXPECT_EQ(Estados(), (QList<int>{1, 0}));
  EXPECT_EQ(Informados(), 3);
  // Each one a pause after the previous one.
  QStringList esperadas;
  int numero = 1;
  for (const QString& id : {primera, segunda, tercera}) {
    esperadas << QStringLiteral("Informando CAEA ") + id + QStringLiteral(" - ") +
                     inicio.addMSecs(2000 * (numero - 1)).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    esperadas << Linea("Informado: ", QStringLiteral("7 - ") + QString::number(numero++), Total(id));
  }
  EXPECT_EQ(LineasDelHilo().join(QLatin1Char('\n')).toStdString(), esperadas.join(QLatin1Char('\n')).toStdString());
  // Each is reported one pause after the previous one; the run pauses once more before it finds
  // none left.
  EXPECT_EQ(PausasEntreVentas(), 3);
  const QDateTime t1 = QDateTime::fromString(Informado(primera), Qt::ISODateWithMs);
  const QDateTime t2 = QDateTime::fromString(Informado(segunda), Qt::ISODateWithMs);
  const QDateTime t3 = QDateTime::fromString(Informado(tercera), Qt::ISODateWithMs);
  EXPECT_GE(t1.msecsTo(t2), 2000);
  EXPECT_LT(t1.msecsTo(t2), 3000);
  EXPECT_GE(t2.msecsTo(t3), 2000);
  EXPECT_LT(t2.msecsTo(t3), 3000);
}

TEST_F(InformarCAEAFondo, NuncaSeEligenLasDeCentavosBorradasNiDeOtroPuntoDeVenta) {
  struct Caso {
    const char* nombre;
    const char* cambio;
    const char* fecha;
  };
  // Older than the sale to report (but the other point of sale's, which would hold it back).
  const Caso casos[] = {{"treinta centavos", "rtotbruto = 0.30", "2026-03-10T09:00:00.000Z"},
                        {"borrada", "deletedon = '2026-03-10T09:30:00.000Z'", "2026-03-10T09:01:00.000Z"},
                        {"otro punto de venta", "idpv = 99", "2026-03-10T11:00:00.000Z"}};
  QStringList excluidas;
  int numero = 10;
  for (const Caso& c : casos) {
    const QString id = VentaCAEA(caea, numero++);
    Ejecutar(QStringLiteral("UPDATE Ventas SET %1 WHERE id = %2").arg(QLatin1String(c.cambio), QuotedStr(id)));
    FechaDocumento(id, QLatin1String(c.fecha));
    excluidas << id;
  }
  const QString valida = VentaCAEA(caea, 1);
  FechaDocumento(valida, QStringLiteral("2026-03-10T10:00:00.000Z"));

  Correr();
  EXPECT_EQ(Estados(), (QList<int>{1, 0}));
  EXPECT_EQ(Informados(), 1);
  EXPECT_FALSE(Informado(valida).isEmpty());
  for (int i = 0; i < excluidas.size(); ++i) {
    SCOPED_TRACE(casos[i].nombre);
    EXPECT_TRUE(Informado(excluidas[i]).isEmpty());
    EXPECT_FALSE(m_canal[0]->Contiene(QStringLiteral("Informando CAEA ") + excluidas[i]));
  }
}

TEST_F(InformarCAEAFondo, UltimoNumeroDistintoDelDeLaAutoridadNoInformaNada) {
  EnLaAutoridad(kTipoFCB, 41);
  YaInformadaLocal(40);
  const QString pendiente = VentaCAEA(caea, 42);

  Correr();
  EXPECT_TRUE(fallo);
  EXPECT_EQ(Estados(), (QList<int>{1, 2}));
  EXPECT_EQ(Informados(), 0);
  EXPECT_TRUE(Informado(pendiente).isEmpty());
  EXPECT_TRUE(LineasDelHilo().isEmpty()) << LineasDelHilo().join(QLatin1Char('\n')).toStdString();
  const QStringList detalle = Detalle();
  ASSERT_EQ(detalle.size(), 3) << detalle.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(detalle[1].startsWith(
      QStringLiteral("Último error: el número del ultimo comprobante informado (40) no coincide con el número del "
                     "ultimo informado en ARCA (41).")))
      << detalle[1].toStdString();
  EXPECT_EQ(PausasEntreVentas(), 0);

  // Once they agree, the next run reports it.
  Ejecutar(QStringLiteral("UPDATE Ventas SET idnumdoc = 41 WHERE idnumdoc = 40"));
  Correr();
  EXPECT_EQ(Estados(), (QList<int>{1, 0})) << ultimoError.toStdString();
  EXPECT_FALSE(Informado(pendiente).isEmpty());
  EXPECT_EQ(Cabecera(pendiente).value("idnumdoc").toInt(), 42);
}

TEST_F(InformarCAEAFondo, PrimeroDeSuTipoEnLaAutoridadSeInformaSinComparar) {
  // The authority holds no FCB at the CAEA point of sale (its last number is 0): what this
  // database reported before is not compared.
  YaInformadaLocal(40);
  const QString pendiente = VentaCAEA(caea, 1);
  Correr();
  EXPECT_EQ(Estados(), (QList<int>{1, 0})) << ultimoError.toStdString();
  EXPECT_EQ(Informados(), 1);
  EXPECT_FALSE(Informado(pendiente).isEmpty());
  EXPECT_EQ(LineasDelHilo().value(1), Linea("Informado: ", QStringLiteral("7 - 1"), Total(pendiente)));
}

TEST_F(InformarCAEAFondo, RechazadaTerminaEnRojoYEsLaPrimeraDeLaProximaVez) {
  const QString primera = VentaCAEA(caea, 1);
  reloj->Avanzar(60000);
  const QString segunda = VentaCAEA(caea, 2);
  afip->Afip().ResponderResultadoCAEA(QStringLiteral("R"));

  Correr();
  EXPECT_TRUE(fallo);
  EXPECT_EQ(Estados(), (QList<int>{1, 2}));
  EXPECT_TRUE(ultimoError.startsWith(rserroralinformarcaea)) << ultimoError.toStdString();
  const QStringList lineas = LineasDelHilo();
  ASSERT_EQ(lineas.size(), 3) << lineas.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(lineas[0].startsWith(QStringLiteral("Informando CAEA ") + primera + QStringLiteral(" - ")));
  EXPECT_EQ(lineas[1], Linea("Error al informar: ", QStringLiteral("7 - 1"), Total(primera)));
  EXPECT_EQ(lineas[2], QStringLiteral("Último error: ") + ultimoError);
  EXPECT_TRUE(Informado(primera).isEmpty());
  EXPECT_TRUE(Informado(segunda).isEmpty());
  EXPECT_EQ(PausasEntreVentas(), 0);

  for (auto& c : m_canal) c->Limpiar();
  Correr();
  EXPECT_EQ(Estados(), (QList<int>{1, 0})) << ultimoError.toStdString();
  EXPECT_TRUE(LineasDelHilo().value(0).startsWith(QStringLiteral("Informando CAEA ") + primera));
  EXPECT_FALSE(Informado(primera).isEmpty());
  EXPECT_FALSE(Informado(segunda).isEmpty());
}

TEST_F(InformarCAEAFondo, UnInformeQueLanzaEsUnFallo) {
  // The sale's customer is gone: the report raises.
  Ejecutar(QStringLiteral("UPDATE Clientes SET sdocumento = '30111222' WHERE scodcliente = '2'"));
  const QString id = VentaCAEA(caea, 1, QStringLiteral("FCB"), QStringLiteral("2"));
  Ejecutar(QStringLiteral("DELETE FROM Clientes WHERE scodcliente = '2'"));

  Correr();
  EXPECT_TRUE(fallo);
  EXPECT_EQ(Estados(), (QList<int>{1, 2}));
  EXPECT_EQ(Informados(), 0);
  EXPECT_EQ(LineasDelHilo().value(1), Linea("Error al informar: ", QStringLiteral("7 - 1"), Total(id)));
  EXPECT_EQ(ultimoError, QStringLiteral("No se puede identificar al cliente asociado a la venta. idVenta:") + id);
}

TEST_F(InformarCAEAFondo, UnaParadaPedidaTerminaSinIconoDespuesDelInformeEnCurso) {
  const QString primera = VentaCAEA(caea, 1);
  reloj->Avanzar(60000);
  const QString segunda = VentaCAEA(caea, 2);

  // The main window asks it to stop while it pauses after the first report.
  Correr([](TInformarCAEAThread& h) { h.Detener(); });
  EXPECT_FALSE(fallo);
  EXPECT_EQ(Estados(), (QList<int>{1, 0}));
  EXPECT_FALSE(Informado(primera).isEmpty());
  EXPECT_TRUE(Informado(segunda).isEmpty());
  EXPECT_EQ(Informados(), 1);
  EXPECT_TRUE(Detalle().value(1).startsWith(QStringLiteral("FIN Informando CAEA ")));
}

TEST_F(InformarCAEAFondo, UnPuntoDeVentaSinFacturaElectronicaNoVuelveAElegirLaMismaVenta) {
  // Nothing is sent at a point of sale of another kind; the sale stays unreported and the run
  // ends instead of picking it again and again.
  const QString id = VentaCAEA(caea, 1);
  iTipo = 1;
  Correr();
  iTipo = 3;
  EXPECT_TRUE(fallo);
  EXPECT_EQ(Estados(), (QList<int>{1, 2}));
  EXPECT_EQ(Informados(), 0);
  EXPECT_TRUE(Informado(id).isEmpty());
  EXPECT_EQ(PausasEntreVentas(), 0);
  EXPECT_EQ(LineasDelHilo().value(2), QStringLiteral("Último error: La venta no quedó informada."));
}

TEST_F(InformarCAEAFondo, SinColumnasDeCAEANoHayNadaQueInformar) {
  VentaCAEA(caea, 1);
  Ejecutar(QStringLiteral("ALTER TABLE Ventas DROP COLUMN fcaeainformado"));
  Correr();
  EXPECT_FALSE(fallo);
  EXPECT_EQ(Estados(), (QList<int>{1, 0}));
  EXPECT_EQ(Informados(), 0);
  EXPECT_TRUE(LineasDelHilo().isEmpty());
}

}  // namespace
