// The affiliate window offscreen over the sale fixture's database and customers: the insurer's
// accounts ask the loopback credit service, any other account reads the register file of the
// customer's type in its cache folder. Every dialog text is read back from the message seam.
#include "payments/ui/ufrmpromocionafiliados.h"

#include "data/globales.h"
#include "data/globales_retencion.h"
#include "data/globales_textos.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "settings/uproveedorespago.h"
#include "settings/variables_configuracion.h"
#include "sync/umodelo.h"
#include "tests/support/capturas_prueba.h"
#include "tests/support/modales_prueba.h"
#include "tests/support/pago_prueba.h"
#include "tests/support/pagos_local_prueba.h"
#include "tests/support/venta_prueba.h"
#include "tools/nube-local/modelo.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// One value serves two checks: the tests compare it with the Authorization header that the service
// received, and TearDown searches the captured channel texts for it.
const QString kAutorizacion = QStringLiteral("Clave-Afiliados-28-caracteres");
const QString kEmpresa = QStringLiteral("33333333-0000-0000-0000-000000000001");

// Fixture for the window itself. A test sets RealmLogin to choose the source of the lookup, and
// calls Servicio first if that source is the loopback service; otherwise pagos stays null.
class VentanaAfiliados : public EntornoVenta {
protected:
  // A fatal failure in the base SetUp only returns from that function, so it is checked here
  // before the database is used. RealmLogin is kept because the tests overwrite this global and
  // TearDown has to put it back.
  void SetUp() override {
    EntornoVenta::SetUp();
    if (HasFatalFailure()) return;
    m_realm = RealmLogin;
    const QString tabla = QStringLiteral("Tiposcliente");
    Ejecutar(Modelo::SentenciaCrearTablaDesdeModelo(tabla, QString::fromUtf8(DocumentoModelo(tabla))));
  }
  // Runs after every test of this fixture, so each one also checks that the authorization value
  // never reached a captured text. Channels that were not created are null and are skipped.
  void TearDown() override {
    for (const auto& c : m_canal) {
      if (!c) continue;
      for (const QString& linea : c->Textos()) {
        EXPECT_FALSE(linea.contains(kAutorizacion)) << linea.toStdString();
      }
    }
    pagos.reset();
    RealmLogin = m_realm;
    EntornoVenta::TearDown();
  }
  void Servicio() {
    pagos = std::make_unique<TPagosPrueba>();
    UrlCreditoAfiliados = pagos->Pagos().Url(QStringLiteral("afiliados"));
    AutorizacionCreditoAfiliados = kAutorizacion;
  }
  // Returns the id it was given, so that the call can be nested inside AsignarTipo. Both id and
  // name go through QuotedStr because they are placed in the statement as text.
  QString AgregarTipo(const QString& id, const QString& nombre) {
    Ejecutar(QStringLiteral("INSERT INTO Tiposcliente (id, idempresa, stipocliente, bactivo) VALUES (%1, %2, %3, 'T')")
                 .arg(QuotedStr(id), QuotedStr(kEmpresa), QuotedStr(nombre)));
    return id;
  }
  // Leaves customer 2 as the current record of Clientes, the dataset that Guardar then hands to
  // the window. A default QVariant stands for a customer without a type.
  void AsignarTipo(const QVariant& idTipo) {
    ElegirCliente(QStringLiteral("2"));
    Clientes.Edit();
    Clientes.FieldByName(QStringLiteral("idTipoCliente")).SetValue(idTipo);
    Clientes.Post();
  }
  // Creates the folder if needed and replaces any earlier content. The ASSERT needs a void
  // function and leaves only this helper, so the calling test goes on after a failure to open.
  static void Escribir(const QString& ruta, const QByteArray& datos) {
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(datos);
  }
  // The window on the fixture's customers, the DNI typed and Guardar pressed: its modal result
  // (0 while it stays open) and the texts it showed.
  int Guardar(TfrmPromocionAfiliados& v, const QString& dni) {
    // Emptied on each press, so Textos returns only what this press showed.
    mensajes.clear();
    v.Clientes = &Clientes;
    v.show();
    v.edtDNI->Edit->setText(dni);
    // A window can be pressed several times in one test. Without this reset, a press that leaves
    // it open would report the result of the one before.
    v.setResult(0);
    v.actGuardar->trigger();
    return v.result();
  }
  // The title is checked here for each message, so the tests need to compare only the texts.
  QStringList Textos() const {
    QStringList t;
    for (const auto& m : mensajes) {
      EXPECT_EQ(m.Titulo, QStringLiteral("Información"));
      t << m.Texto;
    }
    return t;
  }
  std::unique_ptr<TPagosPrueba> pagos;
  QString m_realm;
};

// Follows one successful lookup through its two requests: the DNI gives the name and affiliate
// code, then the code gives the available balance. Both replies are queued for the same path, so
// their order has to match that of the requests.
TEST_F(VentanaAfiliados, LasCuentasDelSeguroConsultanElServicio) {
  Servicio();
  pagos->Pagos().Encolar(QStringLiteral("afiliados"), "GET", QStringLiteral("/CreditoMostrova"),
                 {.Cuerpo = R"({"resultado":{"ayn":"LOPEZ, ANA","codafi":"  2002 "}})"});
  pagos->Pagos().Encolar(QStringLiteral("afiliados"), "GET", QStringLiteral("/CreditoMostrova"),
                 {.Cuerpo = R"({"resultado":{"disponible":"1234.50"}})"});
  RealmLogin = QStringLiteral("BoticaDelSauce");
  TfrmPromocionAfiliados v;
  EXPECT_EQ(v.windowTitle(), QStringLiteral("Ingrese el DNI"));
  EXPECT_TRUE(v.edtDNI->Edit->text().isEmpty());
  // The button may be null, which also passes. The window has not been shown yet, so isVisibleTo
  // asks whether the button would appear along with it.
  EXPECT_FALSE(v.Footer->Eliminar && v.Footer->Eliminar->isVisibleTo(&v));
  // The space and the ampersand would damage a query string if sent raw. The docu parameter
  // checked below must come back whole, not cut at the ampersand.
  EXPECT_EQ(Guardar(v, QStringLiteral("20 123&4")), mrOk);
  EXPECT_EQ(Textos(), QStringList{QStringLiteral("DNI: 20 123&4, Nombre: LOPEZ, ANA, Codigo Afiliado:   2002 , Disponible: $") +
                                  FormatearImporte(1234.5)});
  EXPECT_EQ(v.DNI, QStringLiteral("20 123&4"));
  EXPECT_EQ(v.Nombre, QStringLiteral("LOPEZ, ANA"));
  EXPECT_DOUBLE_EQ(v.Disponible, 1234.5);
  const auto p = pagos->Pagos().Peticiones(QStringLiteral("afiliados"));
  // Fatal, because the next lines index both requests.
  ASSERT_EQ(p.size(), 2);
  EXPECT_EQ(p[0].Parametro(QStringLiteral("docu")), QStringLiteral("20 123&4"));
  // The message shows the code with the spaces it arrived with, but the second request must carry
  // it trimmed: "  2002 " becomes "2002".
  EXPECT_EQ(p[1].Parametro(QStringLiteral("codafi")), QStringLiteral("2002"));
  for (const auto& r : p) EXPECT_EQ(r.Cabecera("Authorization"), kAutorizacion.toUtf8());
}

TEST_F(VentanaAfiliados, SinAfiliadoLaVentanaSigueAbiertaConSuMotivo) {
  Servicio();
  RealmLogin = QStringLiteral("quirvenzadelsauce");
  TfrmPromocionAfiliados v;
  struct Caso {
    QString dni;
    QString texto;  // empty: the service's own explanation
    int peticiones;
  };
  const Caso casos[] = {
      {QStringLiteral("   "), QStringLiteral("Ingrese un DNI válido."), 0},
      {QStringLiteral("11111111"), QStringLiteral("El DNI no figura en el padrón de afiliados."), 1},  // code "-1"
  };
  for (const Caso& c : casos) {
    // Forgotten before each case so that the count belongs to that case alone. The blank DNI must
    // be refused with 0 requests, while the unknown one costs exactly 1.
    pagos->Pagos().OlvidarPeticiones();
    EXPECT_EQ(Guardar(v, c.dni), 0) << c.dni.toStdString();
    EXPECT_EQ(Textos(), QStringList{c.texto});
    EXPECT_EQ(pagos->Pagos().Peticiones(QStringLiteral("afiliados")).size(), c.peticiones);
  }
  // The service down: no name, no code.
  pagos->Pagos().Detener();
  EXPECT_EQ(Guardar(v, QStringLiteral("20123456")), 0);
  EXPECT_EQ(Textos(), QStringList{QStringLiteral("No existe el DNI en el padrón.")});
}

TEST_F(VentanaAfiliados, OtrasCuentasLeenElPadronDelTipoDeCliente) {
  RealmLogin = QStringLiteral("almacen-sur");
  const QString carpeta = CarpetaCacheImagenes();
  // Mixes CRLF and LF endings, a name that holds a semicolon and a line with no separator. Only
  // the first semicolon divides a line, so "30111222;GOMEZ; ANA" gives the name "GOMEZ; ANA".
  Escribir(carpeta + QStringLiteral("Socios"), "20123456;PEREZ JUAN\r\n30111222;GOMEZ; ANA\nsin separador\n");
  // A file just outside the folder, that a type named "../x" would reach.
  Escribir(QDir(carpeta).filePath(QStringLiteral("../x")), "20123456;NO DEBE LEERSE\n");
  const QString socios = AgregarTipo(QStringLiteral("aaaaaaaa-0000-0000-0000-000000000001"), QStringLiteral("Socios"));
  const QString fuera = AgregarTipo(QStringLiteral("aaaaaaaa-0000-0000-0000-000000000002"), QStringLiteral("../x"));
  const QString sinArchivo = AgregarTipo(QStringLiteral("aaaaaaaa-0000-0000-0000-000000000003"), QStringLiteral("Otros"));
  const QString noExiste = QStringLiteral("No existe el archivo de padrón. ");
  struct Caso {
    QVariant tipo;
    QString dni;
    int resultado;
    QString texto;
  };
  // Typing "PEREZ JUAN" finds nothing because only the part before the semicolon is matched. The
  // "../x" file does exist and holds the DNI asked for, so the missing-file text proves it was not
  // read. An unknown type id yields no name, so that message quotes the bare folder.
  const Caso casos[] = {
      {QVariant(), QStringLiteral("20123456"), 0, QStringLiteral("El cliente no tiene tipo de clientes.")},
      {socios, QStringLiteral(" 20123456 "), mrOk, QStringLiteral("20123456: PEREZ JUAN")},
      {socios, QStringLiteral("30111222"), mrOk, QStringLiteral("30111222: GOMEZ; ANA")},
      {socios, QStringLiteral("PEREZ JUAN"), 0, QStringLiteral("No existe el DNI en el padrón.")},
      {socios, QString(), 0, QStringLiteral("Ingrese un DNI válido.")},
      {sinArchivo, QStringLiteral("20123456"), 0, noExiste + QuotedStr(carpeta + QStringLiteral("Otros"))},
      {fuera, QStringLiteral("20123456"), 0, noExiste + QuotedStr(carpeta + QStringLiteral("../x"))},
      // A type id that is not in the table (and would break an unquoted statement).
      {QStringLiteral("x' OR '1'='1"), QStringLiteral("20123456"), 0, noExiste + QuotedStr(carpeta)},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto.toStdString());
    AsignarTipo(c.tipo);
    TfrmPromocionAfiliados v;
    EXPECT_EQ(Guardar(v, c.dni), c.resultado);
    EXPECT_EQ(Textos(), QStringList{c.texto});
    if (c.resultado == mrOk) {
      EXPECT_EQ(v.DNI, c.dni.trimmed());
      // The register file has no column for a code, so the trimmed DNI serves as the affiliate
      // code too.
      EXPECT_EQ(v.CodigoAfiliado, c.dni.trimmed());
      EXPECT_EQ(c.texto, v.DNI + QStringLiteral(": ") + v.Nombre);
    }
  }
}

TEST_F(VentanaAfiliados, ElDialogoDeLaVentaDevuelveLosTresValores) {
  RealmLogin = QStringLiteral("almacen-sur");
  Escribir(CarpetaCacheImagenes() + QStringLiteral("Socios"), "20123456;PEREZ JUAN\n");
  AsignarTipo(AgregarTipo(QStringLiteral("aaaaaaaa-0000-0000-0000-000000000001"), QStringLiteral("Socios")));
  // Stands in for the user while PromocionAfiliados runs its dialog; the value returned is the
  // dialog's modal result. The cast to int gives both return statements the same type, which the
  // lambda's deduced return type requires.
  TModalesPrueba modales([&](QDialog& d) {
    auto* v = qobject_cast<TfrmPromocionAfiliados*>(&d);
    EXPECT_NE(v, nullptr);
    if (!v) return int(mrCancel);
    v->show();
    v->edtDNI->Edit->setText(QStringLiteral("20123456"));
    Procesar();
    EXPECT_TRUE(GuardarCaptura(*v, QStringLiteral("afiliados")));
    v->actGuardar->trigger();
    return v->result();
  });
  QString dni, nombre, codigo;
  ASSERT_TRUE(PromocionAfiliados(Clientes, dni, nombre, codigo));
  EXPECT_EQ(dni, QStringLiteral("20123456"));
  EXPECT_EQ(nombre, QStringLiteral("PEREZ JUAN"));
  EXPECT_EQ(codigo, QStringLiteral("20123456"));
  modales.Responder([](QDialog& d) {
    static_cast<TfrmPromocionAfiliados&>(d).actCancelar->trigger();
    return d.result();
  });
  // Cleared so that finding it empty afterwards shows that a cancelled dialog wrote nothing to it.
  dni.clear();
  EXPECT_FALSE(PromocionAfiliados(Clientes, dni, nombre, codigo));
  EXPECT_TRUE(dni.isEmpty());
}

// The payment window's current account for an affiliate, its balance asked through the installed
// lookup by code (the real worker, the loopback service).
class SaldoAfiliadoCobro : public EntornoPago {
protected:
  void SetUp() override {
    EntornoPago::SetUp();
    if (HasFatalFailure()) return;
    m_realm = RealmLogin;
    pagos = std::make_unique<TPagosPrueba>();
    UrlCreditoAfiliados = pagos->Pagos().Url(QStringLiteral("afiliados"));
    AutorizacionCreditoAfiliados = kAutorizacion;
    InstalarVentanaAfiliados();
  }
  // The installed lookup is removed before the service it asks is destroyed.
  void TearDown() override {
    InstalarProveedoresPago({});
    pagos.reset();
    RealmLogin = m_realm;
    EntornoPago::TearDown();
  }
  std::unique_ptr<TPagosPrueba> pagos;
  QString m_realm;
};

// Pins the limit with two balances for the same 500 payment: 500.00 is refused and 500.01 is
// accepted, so the balance must be strictly greater than the amount.
TEST_F(SaldoAfiliadoCobro, UnSaldoIgualAlImporteNoAlcanza) {
  for (const char* disponible : {"500.00", "500.01"})
    pagos->Pagos().Encolar(QStringLiteral("afiliados"), "GET", QStringLiteral("/CreditoMostrova"),
                   {.Cuerpo = QByteArray(R"({"resultado":{"disponible":")") + disponible + R"("}})"});
  RealmLogin = QStringLiteral("quirvenzadelsauce");
  venta->CodigoAfiliado = QStringLiteral(" 1001 ");
  principal.PromocionAfiliado = true;
  auto l = LogicaMostrada(Currency(500));
  Agregar(*l, QStringLiteral("Cuenta Corriente"), 500);
  EXPECT_EQ(Tarjetas.Count(), 0);
  // Fatal, because back() on an empty container is undefined.
  ASSERT_FALSE(mensajes.empty());
  EXPECT_EQ(mensajes.back().Texto,
            QStringLiteral("El saldo disponible (%1) no es suficiente.").arg(FormatearImporteConMiles(500)));
  Agregar(*l, QStringLiteral("Cuenta Corriente"), 500);
  EXPECT_EQ(Tarjetas.Count(), 1);
  const auto p = pagos->Pagos().Peticiones(QStringLiteral("afiliados"));
  // One request for each attempt: the balance is asked again the second time, not remembered from
  // the first. Both carry the code trimmed, "1001" from " 1001 ".
  ASSERT_EQ(p.size(), 2);
  for (const auto& r : p) {
    EXPECT_EQ(r.Parametro(QStringLiteral("codafi")), QStringLiteral("1001"));
    EXPECT_EQ(r.Cabecera("Authorization"), kAutorizacion.toUtf8());
  }
}

}  // namespace
