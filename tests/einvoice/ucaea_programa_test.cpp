// The afip-local program as tools/run-demo.sh starts it, against this program's own requests: a
// CAE of SolicitarCAE, the fortnight's CAEA of the login's step, and after a restart on the same
// folder the next number, the document and the code, with the ticket and the code read back from
// config.json. The program runs on the computer's clock here, as the tool does.
#include "einvoice/ucae.h"
#include "einvoice/ucaea.h"

#include "data/reloj.h"
#include "tests/support/programa_afip_prueba.h"
#include "tests/support/renglones_fe_prueba.h"
#include "tests/support/sesion_afip_prueba.h"

#include <QFileInfo>

namespace {

class UcaeaPrograma : public EntornoSesionAfip {
protected:
  void TearDown() override {
    for (QProcess* p : {&m_primera, &m_segunda})
      if (p->state() != QProcess::NotRunning) Parar(*p);
    // Whatever went over the wire as a credential never reaches the tool's output.
    for (const QString& s : {AFIPTOKEN, AFIPSIGN}) {
      if (!s.isEmpty()) {
        EXPECT_FALSE(m_salida.contains(s.left(24).toUtf8()));
      }
    }
    EntornoSesionAfip::TearDown();
  }

  // As the demo starts it: a free port, its folder beside config.json, which it points at itself.
  // The base address from its start line; empty when it did not start.
  QString Arrancar(QProcess& p) {
    return ArrancarAfipLocal(p, QStringLiteral(AFIP_LOCAL_EJECUTABLE),
                             {QStringLiteral("--puerto"), QStringLiteral("0"), QStringLiteral("--datos"), Datos(),
                              QStringLiteral("--apuntar-config"), ArchivoConfiguracionPrincipal()},
                             m_salida);
  }
  void Parar(QProcess& p) { PararAfipLocal(p, m_salida); }
  QString Datos() const {
    return QFileInfo(ArchivoConfiguracionPrincipal()).dir().filePath(QStringLiteral("afip-local"));
  }
  QString Leer(const char* nombre) const {
    QFile f(QDir(Datos()).filePath(QLatin1String(nombre)));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  // The settings as a start of the program reads them, and the services at their hosts.
  static void CargarConfiguracion() {
    RestablecerAjustes();
    OlvidarTicketsAFIP();
    TArchivoConfiguracion().CargarConfig();
    sCUIT = QString::fromLatin1(kCuitAfipLocal);  // the company row's, which the load leaves to its own loader
    RegistrarServicios();
  }
  static QString CodigoDeHoy() { return OrdenCAEA(Ahora().date()) == 1 ? AFIPCAEA1Q : AFIPCAEA2Q; }
  static QString PeriodoDeHoy() { return OrdenCAEA(Ahora().date()) == 1 ? AFIPCAEA1QFECHA : AFIPCAEA2QFECHA; }

  QProcess m_primera, m_segunda;
  QByteArray m_salida;
};

}  // namespace

TEST_F(UcaeaPrograma, AutorizaEmiteElCAEAYReiniciadaLosRecuerda) {
  RestablecerReloj();
  const QString url = Arrancar(m_primera);
  ASSERT_FALSE(url.isEmpty()) << m_salida.toStdString() << m_primera.readAllStandardError().toStdString();
  CargarConfiguracion();
  EXPECT_EQ(ServidorWSFEv1Homologacion, url);
  PonerCredenciales(Leer("pv.crt"), Leer("pv.key"));

  // A fresh ticket brings this fortnight's code.
  ASSERT_TRUE(IniciarSesionFE());
  const QString codigo = CodigoDeHoy();
  EXPECT_EQ(codigo.size(), 14) << codigo.toStdString();
  EXPECT_EQ(PeriodoDeHoy(), QString::number(PeriodoCAEA(Ahora().date())));

  TFEConsultarUltimoAutorizadoResult ultimo;
  TAFIPFEv1::UltimoComprobanteAutorizado(TokenFE(), SignFE(), CUITEmpresaNumero(), 1, QStringLiteral("FCB"), ultimo);
  ASSERT_TRUE(ultimo.Exito) << TextosDelLog().join('\n').toStdString();
  EXPECT_EQ(ultimo.CbteNro, 0);
  TRenglonesFE renglones;
  renglones.Agregar(21, 100).Agregar(10.5, 50);
  TClienteFE cliente(QString(), QStringLiteral("28999111"), QStringLiteral("Consumidor Final"));
  TFEResult cae;
  SolicitarCAE(QStringLiteral("FCB"), renglones, cliente, 6, 1, ultimo.CbteNro, false, 0, Currency(), QString(), cae);
  EXPECT_TRUE(cae.Aprobado);
  EXPECT_EQ(cae.Numero, 1);
  EXPECT_EQ(cae.CAE.size(), 14);
  Parar(m_primera);

  // Started again on the same folder (another port): config.json brings back the ticket and the
  // code, the tool its documents and its codes.
  const QString url2 = Arrancar(m_segunda);
  ASSERT_FALSE(url2.isEmpty()) << m_salida.toStdString();
  CargarConfiguracion();
  EXPECT_EQ(ServidorWSFEv1Homologacion, url2);
  EXPECT_EQ(CodigoDeHoy(), codigo);
  ASSERT_TRUE(IniciarSesionFE());
  EXPECT_TRUE(EnLog(QStringLiteral("WSFE: Reusando Token, aun no expiro")));

  TAFIPFEv1::UltimoComprobanteAutorizado(TokenFE(), SignFE(), CUITEmpresaNumero(), 1, QStringLiteral("FCB"), ultimo);
  ASSERT_TRUE(ultimo.Exito);
  EXPECT_EQ(ultimo.CbteNro, 1);
  TFEConsultarComprobanteResult documento;
  TAFIPFEv1::ConsultarComprobanteWSFE(TokenFE(), SignFE(), CUITEmpresaNumero(), 1, QStringLiteral("FCB"), 1, documento);
  ASSERT_TRUE(documento.Exito);
  EXPECT_EQ(documento.CodAutorizacion, cae.CAE);
  EXPECT_EQ(documento.FchVto, cae.CAEFchVto);
  EXPECT_EQ(documento.ImpTotal, QStringLiteral("176.25"));
  EXPECT_EQ(documento.DocTipo, 96);
  EXPECT_EQ(documento.DocNro, 28999111);
  QString consultado, vigencia, error;
  EXPECT_TRUE(TAFIPFEv1::ConsultarCAEA(TokenFE(), SignFE(), CUITEmpresaNumero(), PeriodoCAEA(Ahora().date()),
                                       OrdenCAEA(Ahora().date()), consultado, vigencia, error));
  EXPECT_EQ(consultado, codigo);
  Secreto(TokenFE());
  Secreto(SignFE());
  Parar(m_segunda);

  for (const char* linea : {"FECAEAConsultar 200 Errors 602", "FECAEASolicitar 200 periodo ", "FECAESolicitar 200 ",
                            "FECompConsultar 200 "})
    EXPECT_TRUE(m_salida.contains(linea)) << linea << "\n" << m_salida.toStdString();
}
