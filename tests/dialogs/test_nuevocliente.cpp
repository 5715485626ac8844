// The new-customer dialog over a real database: the proposed code, the checks in their order,
// the duplicate tax number, the row it stores (new, edited, deleted, Panama's tax number) and
// the taxpayer registry lookup through a fake registry.
#include "dialogs/unuevocliente.h"

#include "dialogs/ucontrolesdialogo.h"
#include "kit/SmallControls.h"
#include "dialogs/unuevocliente_logica.h"
#include "dialogs/upadron.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "data/globales_memoria.h"
#include "settings/udatosempresa.h"
#include "tests/support/entorno.h"

#include <QAction>
#include <QTest>

namespace {

// Both numbers carry a correct check digit. For 2012345678 the weights 5,4,3,2,7,6,5,4,3,2 add up
// to 148; 148 mod 11 is 5, and 11 - 5 gives the final 6. Change a digit and the registry lookup
// test no longer gets past the check made before the login.
const QString kCUITValido = QStringLiteral("20123456786");
const QString kCUITEmpresa = QStringLiteral("30712345671");

// A registry answering one prepared record.
class TPadronFalso : public TPadronContribuyentes {
public:
  // Counts the attempt before it may throw, so Logins includes failed logins and a value of 0
  // proves that the dialog never tried.
  void IniciarSesionPadron() override {
    ++Logins;
    if (FallaLogin) throw Excepcion(QStringLiteral("sin conexión"));
  }
  QString Token() const override { return TokenDado; }
  QString Sign() const override { return SignDado; }
  // Stands in for the remote query. The count and the requested number are recorded before Falla
  // can throw, so a failed query is still counted, and Datos is filled only on success. Sign comes
  // before Token, both strings, so a swapped call would compile; the two expectations catch it.
  void ConsultarPadron(const QString& Sign, const QString& Token, TDatosPadron& Datos, const QString& CUIT) override {
    ++Consultas;
    Pedido = CUIT;
    EXPECT_EQ(Sign, SignDado);
    EXPECT_EQ(Token, TokenDado);
    if (!Falla.isEmpty()) throw Excepcion(Falla);
    Datos = Respuesta;
  }
  TDatosPadron Respuesta;
  // Token and sign start non-empty and do not depend on the login, so a session is available even
  // when FallaLogin makes IniciarSesionPadron throw.
  QString TokenDado = QStringLiteral("tok"), SignDado = QStringLiteral("sig"), Falla, Pedido;
  bool FallaLogin = false;
  int Logins = 0, Consultas = 0;
};

// Gives each test its own database with the customer tables, a captured log and a message hook in
// place of real message boxes. The settings the dialog reads are globals, so they are saved and
// put back around each test.
class NuevoClienteTest : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    AbrirBaseGlobal();
    CapturarLog();
    // Saved before the assignments below overwrite them. The order must match both the tuple's
    // declaration and the std::tie in TearDown; the two strings, or the two bools, could be
    // swapped without a compile error.
    Guardados = {sPais, idEmpresa, bFEEnProduccion, iCantidadListasDePrecios, bUsarFidelizacion};
    sPais = QStringLiteral("Argentina");
    idEmpresa = QStringLiteral("e1");
    bFEEnProduccion = false;
    iCantidadListasDePrecios = 3;
    bUsarFidelizacion = true;
    // Respuesta is read when the question is asked, not when the hook is installed, so a test can
    // change the answer between two clicks on the same dialog.
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      Mensajes << s.Texto;
      return Respuesta;
    });
    Ejecutar("CREATE TABLE Modelos (idTabla TEXT(50), iTipoSincro INTEGER)");
    Ejecutar("INSERT INTO Modelos VALUES ('Clientes', 2)");
    Ejecutar("CREATE TABLE TiposCliente (id TEXT(36), sTipoCliente TEXT(50), bActivo TEXT(1), DeletedOn TEXT(24))");
    // The inactive third type is there to be left out: the dialog must offer two types, not three.
    Ejecutar("INSERT INTO TiposCliente VALUES ('t1', 'Minorista', 'T', NULL), ('t2', 'Mayorista', 'T', NULL),"
             " ('t3', 'Baja', 'F', NULL)");
    Ejecutar("CREATE TABLE Clientes (id TEXT(36), idempresa TEXT(36), scodcliente TEXT(20), srazonsocial TEXT(100),"
             " snombrefantasia TEXT(100), sdomicilio TEXT(100), scondicioniva TEXT(30), scuit TEXT(20), sdocumento TEXT(20),"
             " slocalidad TEXT(50), stelefono TEXT(50), semail TEXT(100), bcredito TEXT(1), rlimitecredito REAL,"
             " bfavorito TEXT(1), bactivo TEXT(1), soperadorcreacion TEXT(30), fcreacion TEXT(24),"
             " soperadormodificacion TEXT(30), fmodificacion TEXT(24), insertedon TEXT(24), updatedon TEXT(24),"
             " deletedon TEXT(24), ilistadeprecios INTEGER, rtopedescuento REAL, idtipocliente TEXT(36),"
             " bfidelizar TEXT(1), sprovincia TEXT(50), rcoeficientedgr REAL, sadicional TEXT(100), scolor TEXT(10))");
  }
  void TearDown() override {
    std::tie(sPais, idEmpresa, bFEEnProduccion, iCantidadListasDePrecios, bUsarFidelizacion) = Guardados;
    // The installed registry is global too; without this, a fake from one test would still be
    // found by the next, and the "not available" case could not be reproduced.
    InstalarPadron(nullptr);
    EntornoDatos::TearDown();
  }

  // The code also builds the name, so code 7 gives "Cliente 7". Type t2, Monotributista and price
  // list 2 are what the edit test expects to see loaded. updatedon gets a value so that a test can
  // tell when an operation clears it. The texts go between quotes as they are, so they must not
  // contain an apostrophe; a null borrado stores SQL NULL.
  void Cliente(const char* id, const char* codigo, const char* cuit, const char* activo = "T",
               const char* borrado = nullptr) {
    Ejecutar(QStringLiteral("INSERT INTO Clientes (id, scodcliente, srazonsocial, scuit, bactivo, deletedon, idtipocliente,"
                            " scondicioniva, ilistadeprecios, insertedon, updatedon) VALUES ('%1', '%2', 'Cliente %2',"
                            " '%3', '%4', %5, 't2', 'Monotributista', 2, '2024-01-01T00:00:00.000Z', '2024-01-01T00:00:00.000Z')")
                 .arg(QLatin1String(id), QLatin1String(codigo), QLatin1String(cuit), QLatin1String(activo),
                      borrado ? QuotedStr(QLatin1String(borrado)) : QStringLiteral("NULL")));
  }
  // Fills the in-memory table from the database, so rows must be inserted first. A failed ASSERT
  // here leaves only this helper; the calling test goes on.
  void CargarClientes() { ASSERT_TRUE(CargarQueryDesdeFS(QStringLiteral("SELECT * FROM Clientes"), Clientes)); }
  // Turns NULL into a visible marker, since toString() would make it look the same as an empty
  // text.
  static QString Valor(const QString& sql) {
    const QVariant v = ObtenerValorQueryDesdeFS(sql);
    return v.isNull() ? QStringLiteral("<null>") : v.toString();
  }
  // Searches all that was captured since SetUp, so a match does not say which call logged it.
  // Tests that check several steps need a different text for each.
  bool EnLog(const QString& texto) const {
    for (const auto& c : m_canal)
      if (c->Contiene(texto)) return true;
    return false;
  }
  static void Poner(TMostrovaLiteMaterialEdit* e, const QString& t) { e->Edit->setText(t); }
  static QString Texto(TMostrovaLiteMaterialEdit* e) { return e->Edit->text(); }

  TMemTable Clientes;
  QStringList Mensajes;
  TBoton Respuesta = TBoton::Ok;
  std::tuple<QString, QString, bool, int, bool> Guardados;
};

}  // namespace

TEST_F(NuevoClienteTest, CodigoPropuesto) {
  EXPECT_EQ(ProponerCodigoCliente(), "");  // the first customer
  Cliente("a", "7", "");
  Cliente("b", "12", "");
  Cliente("c", "ABC", "");  // not a number: counts as 0
  Cliente("d", "99", "", "T", "2024-02-02T00:00:00.000Z");  // deleted: left out
  // The highest code is taken as a number: 12 + 1 = 13. Comparing as text would put "7" above "12"
  // and propose 8, and counting the deleted customer would propose 100.
  EXPECT_EQ(ProponerCodigoCliente(), "13");
}

TEST_F(NuevoClienteTest, ValidacionEnOrden) {
  // A customer that passes every check; each case spoils a fresh copy, so cases do not affect one
  // another.
  auto datos = [] {
    TDatosCliente d;
    d.Codigo = QStringLiteral("5");
    d.RazonSocial = QStringLiteral("Ana");
    d.idTipoCliente = QStringLiteral("t1");
    return d;
  };
  // The first three cases break their own check and at least one later one, so the message
  // received shows which check runs first. A business name of blanks counts as empty, and a
  // missing CUIT is refused for a Responsable Inscripto but not in the unmodified customer.
  const struct {
    const char* caso;
    std::function<void(TDatosCliente&)> cambio;
    QString mensaje;
  } casos[] = {
      {"todo vacio", [](TDatosCliente& d) { d = TDatosCliente{}; d.CondicionIVA = "Responsable Inscripto"; },
       "Debe ingresar un código de cliente"},
      {"sin razon social", [](TDatosCliente& d) { d.RazonSocial = "  "; d.idTipoCliente.clear(); },
       "Debe ingresar la razón social"},
      {"sin tipo", [](TDatosCliente& d) { d.idTipoCliente.clear(); d.CondicionIVA = "Responsable Inscripto"; },
       "Debe seleccionar un tipo de clientes del listado. Si no hay cree uno en Menu > Ventas > Listado de Clientes."},
      {"inscripto sin cuit", [](TDatosCliente& d) { d.CondicionIVA = "Responsable Inscripto"; },
       "Debe ingresar el CUIT para el cliente Responsable Inscripto."},
      {"consumidor final sin cuit", [](TDatosCliente&) {}, ""},
  };
  for (const auto& c : casos) {
    TDatosCliente d = datos();
    c.cambio(d);
    QString mensaje;
    const TValidacionCliente r = ValidarCliente(d, QString(), mensaje);
    EXPECT_EQ(mensaje, c.mensaje) << c.caso;
    // The expected result follows from the message: an empty one means accepted, any other means
    // rejected. ConfirmarDuplicado cannot arise here, as the table has no customers.
    EXPECT_EQ(r, c.mensaje.isEmpty() ? TValidacionCliente::Aceptado : TValidacionCliente::Rechazado) << c.caso;
  }
}

TEST_F(NuevoClienteTest, CUITRepetidoPreguntaSalvoElPropio) {
  // Stored with dashes, while the number typed below has a blank in other places. They match only
  // if both sides are reduced to the same digits, 20123456786.
  Cliente("a", "1", "20-12345678-6");
  Cliente("b", "2", kCUITEmpresa.toUtf8().constData(), "F");  // inactive: not a duplicate
  TDatosCliente d;
  d.Codigo = QStringLiteral("3");
  d.RazonSocial = QStringLiteral("Otro");
  d.idTipoCliente = QStringLiteral("t1");
  d.CUIT = QStringLiteral("20 1234 5678-6");
  QString mensaje;
  EXPECT_EQ(ValidarCliente(d, QString(), mensaje), TValidacionCliente::ConfirmarDuplicado);
  EXPECT_EQ(mensaje, "El C.U.I.T. ingresado ya existe ¿Guardar de todas formas?");
  EXPECT_EQ(d.CUIT, kCUITValido);  // dashes and blanks removed
  // The second argument is the id of the customer being edited, which is left out of the search.
  // d.CUIT was already normalised in place by the previous call.
  EXPECT_EQ(ValidarCliente(d, QStringLiteral("a"), mensaje), TValidacionCliente::Aceptado);  // its own number
  d.CUIT = kCUITEmpresa;
  EXPECT_EQ(ValidarCliente(d, QString(), mensaje), TValidacionCliente::Aceptado);
  // The quotes must reach the query as part of the value. Spliced in raw, the condition would hold
  // for the stored customers and the result would be ConfirmarDuplicado.
  d.CUIT = QStringLiteral("x' OR '1'='1");
  EXPECT_EQ(ValidarCliente(d, QString(), mensaje), TValidacionCliente::Aceptado);
  // Elsewhere there is no duplicate check.
  sPais = QStringLiteral("Chile");
  d.CUIT = QStringLiteral("20-12345678-6");
  EXPECT_EQ(ValidarCliente(d, QString(), mensaje), TValidacionCliente::Aceptado);
  // The number is not normalised either: with another country it keeps the dashes as typed.
  EXPECT_EQ(d.CUIT, "20-12345678-6");
}

TEST_F(NuevoClienteTest, AltaDesdeLaVentanaGuardaLaFila) {
  Cliente("a", "7", "20-12345678-6");
  CargarClientes();
  Clientes.Locate("id", "a");
  TfrmNuevoCliente f;
  f.PrepararNuevo(Clientes);
  // isVisible() is true only once the window itself is shown, so the visibility checks depend on
  // this call.
  f.show();
  EXPECT_EQ(Texto(f.edtCodigo), "8");
  EXPECT_EQ(f.cbTiposCliente->count(), 2);  // active types only
  EXPECT_EQ(f.cbListaDePrecios->count(), 3);
  EXPECT_FALSE(f.Footer->Eliminar->isVisible());

  // Clears the proposed code to force a refusal; the result stays mrNone, so the same dialog can
  // be corrected and saved below.
  Poner(f.edtCodigo, QString());
  f.actGrabar->trigger();
  EXPECT_EQ(Mensajes, QStringList({"Debe ingresar un código de cliente"}));
  EXPECT_EQ(f.result(), mrNone);

  Poner(f.edtCodigo, QStringLiteral("8"));
  Poner(f.edtRazonSocial, QStringLiteral("Panadería O'Higgins"));
  Poner(f.edtCUIT, QStringLiteral("20-12345678-6"));
  Poner(f.edtDomicilio, QStringLiteral("Mitre 10"));
  f.cbCondicionIVA->setCurrentIndex(1);
  // Index 1 of the two active types is Minorista, stored as t1, although it was inserted first.
  // The price list below is stored as index + 1, so index 2 becomes list 3.
  f.cbTiposCliente->setCurrentIndex(1);
  f.cbListaDePrecios->setCurrentIndex(2);
  f.edtLimiteDeCredito->Edit->AsignarValor(1500.5);
  f.chkVenderACredito->setChecked(true);
  f.swFavorito->setChecked(true);

  // The same CUIT as customer "a": the question, first answered Cancel (the dialog stays open).
  Mensajes.clear();
  Respuesta = TBoton::Cancelar;
  f.actGrabar->trigger();
  EXPECT_EQ(Mensajes, QStringList({"El C.U.I.T. ingresado ya existe ¿Guardar de todas formas?"}));
  EXPECT_EQ(f.result(), mrNone);
  Respuesta = TBoton::Ok;
  f.actGrabar->trigger();
  ASSERT_EQ(f.result(), mrOk);
  ASSERT_TRUE(f.Finalizar(f.result()));

  const QString id = f.idClienteEditado;
  EXPECT_EQ(Clientes.FieldByName("id").AsString(), id);  // the new customer is current
  // %1 stays open so that each check below can put its own column expression in the same query.
  const QString fila = QStringLiteral("SELECT %1 FROM Clientes WHERE id=") + QuotedStr(id);
  EXPECT_EQ(Valor(fila.arg("srazonsocial")), "Panadería O'Higgins");
  EXPECT_EQ(Valor(fila.arg("scuit")), kCUITValido);
  EXPECT_EQ(Valor(fila.arg("scodcliente || '|' || idempresa || '|' || scondicioniva || '|' || idtipocliente")),
            "8|e1|Responsable Inscripto|t1");
  // In SQL, || with a NULL operand gives NULL, so this also proves that none of the four flags was
  // left unset. The last one is F because the test never touches that control.
  EXPECT_EQ(Valor(fila.arg("bactivo || bcredito || bfavorito || bfidelizar")), "TTTF");
  EXPECT_EQ(Valor(fila.arg("ilistadeprecios || '|' || rlimitecredito")), "3|1500.5");
  EXPECT_EQ(Valor(fila.arg("scolor")), "#FFFFFF");
  EXPECT_EQ(Valor(fila.arg("updatedon")), "<null>");
  EXPECT_EQ(Valor(fila.arg("deletedon")), "<null>");
}

TEST_F(NuevoClienteTest, CancelarNoEscribeYVuelveAlAnterior) {
  Cliente("a", "7", "");
  Cliente("b", "8", "");
  CargarClientes();
  // The second row is chosen on purpose: returning to the first row instead of the previous one
  // would leave "a" current and fail the last check.
  Clientes.Locate("id", "b");
  TfrmNuevoCliente f;
  f.PrepararNuevo(Clientes);
  f.show();
  f.actCancelar->trigger();
  EXPECT_FALSE(f.Finalizar(f.result()));
  EXPECT_EQ(Valor("SELECT count(*) FROM Clientes"), "2");
  EXPECT_EQ(Clientes.FieldByName("id").AsString(), "b");
}

TEST_F(NuevoClienteTest, EliminarMarcaLaFilaYSaleDeLosActivos) {
  Cliente("a", "7", "20-12345678-6");
  Cliente("b", "8", "");
  CargarClientes();
  Clientes.Locate("id", "a");
  TfrmNuevoCliente f;
  f.PrepararEdicion(Clientes);
  f.show();
  EXPECT_EQ(Texto(f.edtRazonSocial), "Cliente 7");
  EXPECT_EQ(f.cbCondicionIVA->currentText(), "Monotributista");
  EXPECT_EQ(f.cbTiposCliente->currentData().toString(), "t2");
  EXPECT_EQ(f.cbListaDePrecios->currentIndex(), 1);
  EXPECT_TRUE(f.Footer->Eliminar->isVisible());
  EXPECT_TRUE(f.btnPopup->isVisible());

  // Its own CUIT is no duplicate: no question.
  f.actGrabar->trigger();
  EXPECT_TRUE(Mensajes.isEmpty()) << Mensajes.join("|").toStdString();
  ASSERT_EQ(f.result(), mrOk);

  TfrmNuevoCliente g;
  // PrepararEdicion edits the table's current row, so the cursor is placed on "a" again after the
  // first dialog's save.
  Clientes.Locate("id", "a");
  g.PrepararEdicion(Clientes);
  g.show();
  g.btnEliminarClick();
  EXPECT_EQ(Mensajes, QStringList({"¿Está seguro de que quiere eliminar?"}));
  ASSERT_EQ(g.result(), mrOk);
  ASSERT_TRUE(g.Finalizar(g.result()));
  // The row stays in the database with a deletion date, and its updatedon, which Cliente had
  // filled, is back to NULL. Only the in-memory list loses the customer.
  EXPECT_NE(Valor("SELECT deletedon FROM Clientes WHERE id='a'"), "<null>");
  EXPECT_EQ(Valor("SELECT updatedon FROM Clientes WHERE id='a'"), "<null>");
  EXPECT_FALSE(Clientes.Locate("id", "a"));  // gone from the active list
  EXPECT_EQ(Clientes.RecordCount(), 1);
}

TEST_F(NuevoClienteTest, PanamaGuardaNumeroYDigitosYLosSeparaAlEditar) {
  sPais = QStringLiteral("Panama");
  CargarClientes();
  TfrmNuevoCliente f;
  f.PrepararNuevo(Clientes);
  f.show();
  EXPECT_TRUE(f.edtDV->isVisible());
  EXPECT_EQ(f.cbCondicionIVA->itemText(1), "Natural");
  Poner(f.edtCodigo, QStringLiteral("1"));
  Poner(f.edtRazonSocial, QStringLiteral("Tienda"));
  Poner(f.edtCUIT, QStringLiteral("123"));
  Poner(f.edtDV, QStringLiteral("45"));
  f.cbCondicionIVA->setCurrentIndex(2);
  f.actGrabar->trigger();
  ASSERT_TRUE(f.Finalizar(f.result()));
  // The two fields are stored as one text joined by "dv": 123 and 45 become 123dv45. Editing
  // splits it at the same mark.
  EXPECT_EQ(Valor("SELECT scuit || '|' || scondicioniva FROM Clientes"), "123dv45|Juridico");

  TfrmNuevoCliente g;
  // No Locate is needed: Finalizar left the new customer as the current row.
  g.PrepararEdicion(Clientes);
  EXPECT_EQ(Texto(g.edtCUIT), "123");
  EXPECT_EQ(Texto(g.edtDV), "45");
  EXPECT_EQ(g.cbCondicionIVA->currentText(), "Juridico");
}

TEST_F(NuevoClienteTest, CondicionIVADelPadron) {
  // The simplified regime wins when both are present. Exemption counts only together with the
  // general regime; alone it still gives Consumidor Final.
  const struct {
    bool general, simplificado, exento;
    const char* esperado;
  } casos[] = {
      {true, false, false, "Responsable Inscripto"},
      {false, true, false, "Monotributista"},
      {true, true, false, "Monotributista"},
      {true, false, true, "Exento"},
      {false, false, true, "Consumidor Final"},
      {false, false, false, "Consumidor Final"},
  };
  for (const auto& c : casos) {
    TDatosPadron d;
    d.ActividadesRegimenGeneral = c.general;
    d.ActividadesMonotributo = c.simplificado;
    d.ExentoIVA = c.exento;
    EXPECT_EQ(CondicionIVADesdePadron(d), c.esperado) << c.general << c.simplificado << c.exento;
  }
}

TEST_F(NuevoClienteTest, ConsultaAlPadronLlenaLosCampos) {
  // Shared ownership lets the test go on reading the counters and changing the answers after the
  // dialog's side has the registry installed.
  auto padron = std::make_shared<TPadronFalso>();
  padron->Respuesta.Apellido = QStringLiteral("ACME SA");
  padron->Respuesta.Domicilio = QStringLiteral("Av. Siempre Viva 742");
  padron->Respuesta.Localidad = QStringLiteral("Rosario");
  padron->Respuesta.Provincia = QStringLiteral("Santa Fe");
  padron->Respuesta.ActividadesRegimenGeneral = true;
  CargarClientes();
  TfrmNuevoCliente f;
  f.PrepararNuevo(Clientes);
  f.show();
  Poner(f.edtCUIT, QStringLiteral("30-71234567-1"));

  // Nothing installed, then not in production: logged, nothing asked.
  bFEEnProduccion = true;
  f.ConsultarContribuyente();
  EXPECT_TRUE(EnLog(QStringLiteral("El Padrón de AFIP no está disponible en esta instalación.")));
  InstalarPadron(padron);
  bFEEnProduccion = false;
  f.ConsultarContribuyente();
  EXPECT_TRUE(EnLog(QStringLiteral("La cuenta no es en producción, no se puede usar el Padrón de AFIP.")));
  EXPECT_EQ(padron->Logins, 0);

  bFEEnProduccion = true;
  // The right digit for 30-71234567 is 1, so the number is turned down before any login is
  // attempted.
  Poner(f.edtCUIT, QStringLiteral("30-71234567-2"));  // wrong check digit
  f.ConsultarContribuyente();
  EXPECT_EQ(padron->Logins, 0);

  // A failed login goes on with the session there is.
  Poner(f.edtCUIT, QStringLiteral("30-71234567-1"));
  padron->FallaLogin = true;
  f.ConsultarContribuyente();
  EXPECT_TRUE(EnLog(QStringLiteral("Error al loguearse en el Padrón de AFIP.")));
  // The registry receives the bare digits, although the field holds the number with dashes.
  EXPECT_EQ(padron->Pedido, kCUITEmpresa);
  EXPECT_EQ(Texto(f.edtRazonSocial), "ACME SA ");  // a company: business name and a blank
  EXPECT_EQ(Texto(f.edtDomicilio), "Av. Siempre Viva 742");
  EXPECT_EQ(Texto(f.edtLocalidad), "Rosario");
  EXPECT_EQ(Texto(f.edtProvincia), "Santa Fe");
  EXPECT_EQ(f.cbCondicionIVA->currentText(), "Responsable Inscripto");
  EXPECT_TRUE(Mensajes.isEmpty());

  // Without a session the lookup ends quietly; an error of the lookup is shown.
  padron->TokenDado.clear();
  f.ConsultarContribuyente();
  EXPECT_TRUE(EnLog(QStringLiteral("Error: no se tiene token y sign de Padrón de AFIP.")));
  // Still the one query made earlier: with an empty token the lookup stops before asking.
  // FallaLogin remains set, so these last calls also go through the failed login first.
  EXPECT_EQ(padron->Consultas, 1);
  padron->TokenDado = QStringLiteral("tok");
  padron->Falla = QStringLiteral("SOAP: persona inexistente");
  f.ConsultarContribuyente();
  EXPECT_EQ(Mensajes, QStringList({"Error cargando datos del contribuyente: \nSOAP: persona inexistente"}));
}
