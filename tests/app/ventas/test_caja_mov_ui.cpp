// Manual cash movements on the demo main window: the cash tab's "&Nuevo" dialog and the sale
// screen's keypad answered through the modal seam, the rows they store in the open box, the
// permission pass through another operator's login, the viewing notice, a failed insert, the
// closing window's command, and the voucher at a network printer, an installed queue and the
// JSON fiscal printer's hook.
#include "tests/app/ventas/comandos_ventas_prueba.h"
#include "tests/support/espera_prueba.h"
#include "tests/support/impresoras_prueba.h"
#include "tests/support/modales_prueba.h"

#include "accounts/ucierrecaja.h"
#include "accounts/ui/uLoginPermisos.h"
#include "accounts/ui/ucerrarcaja.h"
#include "app/ucomandos.h"
#include "app/umain_paneles.h"
#include "app/umain_paneles_accesos.h"
#include "checkout/ui/unuevomovcaja.h"
#include "data/globales_caja.h"
#include "data/globales_esquema.h"
#include "data/globales_fiscal.h"
#include "data/panelclasses.h"
#include "dialogs/ucontrolesdialogo.h"
#include "dialogs/udynform2.h"
#include "kit/MostrovaLite.h"
#include "platform/sqlbd_pruebas.h"
#include "printing/utcpprinter.h"
#include "settings/variables_configuracion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Follows a manual cash movement from the answered window to its row in MovCaja. Dialogo and Panel
// run the two ways in, each with a TModalesPrueba whose callback fills the window through
// ResponderDialogo or ResponderTeclado. Those two also copy what the window showed into the
// fixture's fields, since the window cannot be asked once the command returns. Movimientos and
// Ultimo then read the table itself, while mensajes and recargas tell what the operator was told
// and whether the cash tab was asked to reload. The parameter version, the write fault and the
// fiscal hook outlive a test, so TearDown undoes them.
class CajaMovUI : public EntornoComandosVentas {
protected:
  void SetUp() override {
    EntornoComandosVentas::SetUp();
    if (HasFatalFailure()) return;
    // Kept before it is changed, for TearDown. The version is only ever raised: 12 becomes 14, 16
    // stays 16.
    m_version = VersionParametros;
    if (VersionParametros < 14) VersionParametros = 14;
    // A counter takes the place of the cash tab's reload, so a test can tell whether one was
    // requested, and how many times.
    ventana->RecargarCajas = [this] { ++recargas; };
    rolAdmin = Valor(QStringLiteral("SELECT idRol FROM Operadores WHERE sOperador='admin'"));
    // Both printer settings start off; a test that prints turns on what it needs.
    UsarImpresoraPOS = false;
    ProtocoloImpresora.clear();
  }
  void TearDown() override {
    // Also reached when a test stops early at an ASSERT, so a fault that never fired cannot hit a
    // later write.
    PruebasSQL::DesarmarFalloEscritura();
    // The hook a test installs captures a list local to its body, which is already gone here, so
    // the hook must not stay installed.
    InstalarImprimirDocumentoGenericoHasar({});
    VersionParametros = m_version;
    EntornoComandosVentas::TearDown();
  }

  // The kind's name to pick, the amount and note to type; the print box as given (or as it comes).
  struct TEntrada {
    // An empty kind means that the dialog is looked at and then cancelled.
    QString Tipo;
    QString Importe;
    QString Nota;
    // -1 leaves the box as the dialog set it, 0 clears it, 1 ticks it.
    int Imprimir = -1;
  };
  // The dialog answered: what it showed kept, the inputs filled and OK pressed (a refusal keeps it
  // open: then it is cancelled).
  int ResponderDialogo(QDialog& d, const TEntrada& e) {
    auto* f = qobject_cast<TfrmDynForm2*>(&d);
    if (!f) return mrCancel;
    titulo = f->windowTitle();
    // Controls are looked up by name and may come back null; the checks turn that into an empty
    // text or false, which the test's expectations then catch.
    auto* pv = qobject_cast<TMostrovaLiteMaterialSpinEdit*>(f->BuscarControl(QStringLiteral("idPV")));
    pvDialogo = pv && pv->Edit ? pv->Edit->text() : QString();
    auto* combo = qobject_cast<QComboBox*>(f->BuscarControl(QStringLiteral("idTipoMovCaja")));
    tipos.clear();
    for (int i = 0; combo && i < combo->count(); ++i) tipos << combo->itemText(i);
    auto* marca = qobject_cast<TCheckBoxTema*>(f->BuscarControl(QStringLiteral("bAnulado")));
    imprimirInicial = marca && marca->isChecked();
    // Read while the dialog is still open, which is how a test can prove that the box existed
    // before OK was pressed.
    cajaAlMostrar = Valor(QStringLiteral("SELECT id FROM Cajas WHERE fCierre IS NULL AND idPV=") + QString::number(idPV));
    if (e.Tipo.isEmpty()) return mrCancel;
    // findText gives -1 for a name that is not offered, which leaves the combo with no selection
    // instead of a wrong kind.
    if (combo) combo->setCurrentIndex(combo->findText(e.Tipo));
    if (auto* imp = qobject_cast<TMostrovaLiteMaterialFloatSpinEdit*>(f->BuscarControl(QStringLiteral("rImporte"))))
      imp->Edit->setText(e.Importe);
    if (auto* nota = qobject_cast<TMostrovaLiteMaterialEdit*>(f->BuscarControl(QStringLiteral("sObservacion"))))
      nota->Edit->setText(e.Nota);
    if (marca && e.Imprimir >= 0) marca->setChecked(e.Imprimir == 1);
    // Runs the dialog's own save step with its checks. Only mrOk counts as accepted; after a
    // refusal the result is something else and becomes mrCancel, so the modal call ends.
    f->actGrabarExecute();
    return f->result() == mrOk ? mrOk : mrCancel;
  }
  // The keypad answered with that amount and note.
  int ResponderTeclado(QDialog& d, const QString& Importe, const QString& Nota = {}, bool Imprimir = true) {
    auto* t = qobject_cast<TfrmNuevoMovCaja*>(&d);
    if (!t) return mrCancel;
    titulo = t->windowTitle();
    // isHidden reads the box's own flag. isVisible would also be false whenever the window around
    // it is not on screen.
    chkVisible = !t->chkImprimir->isHidden();
    t->edtNumber->setText(Importe);
    t->edtObservacion->setPlainText(Nota);
    t->chkImprimir->setChecked(Imprimir);
    // OK is returned without pressing a button of the keypad, so a bad amount has to be caught by
    // the code that opened it.
    return mrOk;
  }
  // Another operator logs in for the permission; empty: the login is cancelled.
  int ResponderLogin(QDialog& d, const QString& Usuario, const QString& Clave) {
    auto* l = qobject_cast<TfrmLoginPermisos*>(&d);
    // -1 says that this is not the login window. It differs from every login outcome used here, so
    // a callback can try this first and then pass the dialog to another responder.
    if (!l) return -1;
    ++logins;
    if (Usuario.isEmpty()) return mrCancel;
    l->edtUsuario->setText(Usuario);
    l->edtPassword->setText(Clave);
    l->btnEntrarClick();
    return l->result();
  }
  // The runner must live until the command returns, because its callback is what answers the
  // window the command opens.
  void Dialogo(const TEntrada& e) {
    TModalesPrueba m([&](QDialog& d) { return ResponderDialogo(d, e); });
    ASSERT_TRUE(ventana->Comandos->EjecutarManejador(QStringLiteral("actNuevoMovCaja")));
  }
  void Panel(const TPanelItem& Item, const QString& Importe, const QString& Nota = {}) {
    TModalesPrueba m([&](QDialog& d) { return ResponderTeclado(d, Importe, Nota); });
    ASSERT_TRUE(ventana->Paneles->Enlaces.actNuevoMovCajaPanelExecute);
    ventana->Paneles->Enlaces.actNuevoMovCajaPanelExecute(Item);
  }
  // Builds the panel button from the stored kind: an iSumaResta of -1 makes it an expense,
  // anything else an income. PAGO A PROVEEDOR therefore subtracts what is typed as a positive
  // amount.
  TPanelItem Boton(const char* Tipo) {
    const QString nombre = QString::fromLatin1(Tipo);
    const QString id = Valor(QStringLiteral("SELECT id FROM TiposMovCaja WHERE sTipoMovCaja=") + QuotedStr(nombre));
    const bool egreso = Valor(QStringLiteral("SELECT iSumaResta FROM TiposMovCaja WHERE id=") + QuotedStr(id)) == "-1";
    return TPanelItem(nombre, id, QStringLiteral("0"), nombre, 99999999, false,
                      egreso ? TPanelItem::kEgreso : TPanelItem::kIngreso, QString());
  }
  int Movimientos() { return Valor(QStringLiteral("SELECT count(*) FROM MovCaja")).toInt(); }
  // The newest manual movement as "kind id|amount|medium|cancelled|box|note".
  QString Ultimo() {
    // In SQL, joining NULL gives NULL, so the kind and the note go through IFNULL or one missing
    // value would blank the whole text. With %g an amount of 500.0 reads as 500, and the rowid
    // order picks the last row inserted.
    return Valor(QStringLiteral(
        "SELECT IFNULL(idTipoMovCaja,'<null>') || '|' || printf('%g', rImporte) || '|' || sCondPago || '|' || "
        "bAnulado || '|' || idCaja || '|' || IFNULL(sObservacion,'') FROM MovCaja ORDER BY rowid DESC LIMIT 1"));
  }
  QString IdTipo(const char* Nombre) {
    return Valor(QStringLiteral("SELECT id FROM TiposMovCaja WHERE sTipoMovCaja=") + QuotedStr(QString::fromLatin1(Nombre)));
  }
  QString CajaAbierta() {
    return Valor(QStringLiteral("SELECT id FROM Cajas WHERE fCierre IS NULL AND idPV=") + QString::number(idPV) +
                 QStringLiteral(" ORDER BY fInicio DESC LIMIT 1"));
  }
  // A permission is taken away by a row with 'F'. A role without such a row is allowed, as the
  // "jefe" cases of the permission test show.
  void Negar(const QString& Permiso, const QString& Rol) {
    Ejecutar(QStringLiteral("INSERT INTO PermisosXRol (id, idRol, sPermiso, bPermitido) VALUES (%1, %2, %3, 'F')")
                 .arg(QuotedStr(CrearGUID()), QuotedStr(Rol), QuotedStr(Permiso)));
  }
  // The operator is active and its password is the word "clave", which the permission test types
  // at the login.
  void Operador(const QString& Nombre, const QString& Rol) {
    const QString clave =
        QString::fromLatin1(QCryptographicHash::hash("clave", QCryptographicHash::Md5).toHex());
    Ejecutar(QStringLiteral("INSERT INTO Operadores (id, sOperador, sClave, idRol, bActivo) VALUES (%1, %2, %3, %4, 'T')")
                 .arg(QuotedStr(CrearGUID()), QuotedStr(Nombre), QuotedStr(clave), QuotedStr(Rol)));
  }
  // Picks messages by a fragment of their text, so others shown in the same run do not disturb the
  // count.
  QStringList MensajesCon(const QString& Texto) {
    QStringList l;
    for (const auto& m : mensajes)
      if (m.Texto.contains(Texto)) l << m.Titulo + QStringLiteral(": ") + m.Texto;
    return l;
  }
  QStringList Spooler() { return QDir(CarpetaSpooler()).entryList({QStringLiteral("*.tmp")}, QDir::Files, QDir::Name); }

  int recargas = 0, logins = 0;
  int m_version = 0;
  QString rolAdmin, titulo, pvDialogo, cajaAlMostrar;
  QStringList tipos;
  bool imprimirInicial = false, chkVisible = false;
};

TEST_F(CajaMovUI, ElDialogoGuardaElEgresoYElIngresoConElSignoDelTipo) {
  ASSERT_TRUE(ventana->Comandos->Disponible(QStringLiteral("actNuevoMovCaja")));
  // With the setting on, the dialog must come up ticked. The entry then clears the box with 0, so
  // no voucher is asked for.
  NuevoMovCajaImprimir = true;
  const struct {
    const char* tipo;
    const char* importe;
    const char* esperado;
  } casos[] = {{"PAGO A PROVEEDOR", "500", "-500"}, {"VENTA DE BOLSAS", "500", "500"}};
  // The same 500 is typed both times; only the kind decides that the first is stored as -500 and
  // the second as 500.
  for (const auto& c : casos) {
    const int antes = Movimientos();
    Dialogo({QString::fromLatin1(c.tipo), QString::fromLatin1(c.importe), QStringLiteral("Cambio"), 0});
    EXPECT_EQ(titulo, QStringLiteral("Movimiento de Caja"));
    EXPECT_EQ(pvDialogo, QString::number(idPV));
    EXPECT_TRUE(tipos.contains(QStringLiteral("PAGO A PROVEEDOR")) && tipos.contains(QStringLiteral("VENTA DE BOLSAS")))
        << tipos.join(',').toStdString();
    EXPECT_TRUE(imprimirInicial) << "ticked by the setting";
    EXPECT_EQ(Movimientos(), antes + 1) << Textos().toStdString();
    EXPECT_EQ(Ultimo(), IdTipo(c.tipo) + QStringLiteral("|%1|EFECTIVO|F|%2|Cambio").arg(QLatin1String(c.esperado), CajaAbierta()));
  }
  // One reload for each stored movement.
  EXPECT_EQ(recargas, 2);
  EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();
}

TEST_F(CajaMovUI, UnImporteCeroSeRechazaAntesDeEscribir) {
  const int antes = Movimientos();
  Dialogo({QStringLiteral("PAGO A PROVEEDOR"), QStringLiteral("0"), {}, 0});
  EXPECT_EQ(Movimientos(), antes);
  EXPECT_FALSE(mensajes.empty()) << "the dialog refuses the empty amount";
  mensajes.clear();
  // The keypad closes with OK here, so this refusal comes after it, unlike the dialog's, which
  // keeps its window open. "0,00" also shows that zero written with decimals counts as zero.
  Panel(Boton("PAGO A PROVEEDOR"), QStringLiteral("0,00"));
  EXPECT_EQ(Movimientos(), antes);
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Movimiento de caja"));
  EXPECT_EQ(mensajes[0].Texto, QStringLiteral("El importe del movimiento de caja no puede ser cero."));
  EXPECT_EQ(recargas, 0);
}

TEST_F(CajaMovUI, SinCajaAbiertaElDialogoAbreUnaEnCeroYElMovimientoEsDeElla) {
  // Closes every open box, so the one found later can only have been opened by the dialog.
  Ejecutar(QStringLiteral("UPDATE Cajas SET fCierre='2026-01-01T00:00:00.000Z' WHERE fCierre IS NULL"));
  ASSERT_EQ(CajaAbierta(), QString());
  Dialogo({});  // cancelled
  const QString caja = CajaAbierta();
  ASSERT_FALSE(caja.isEmpty()) << "the box opens as the dialog is built";
  // Same id as read with the dialog on screen: the box was opened before the answer, and
  // cancelling did not take it back.
  EXPECT_EQ(cajaAlMostrar, caja);
  EXPECT_EQ(Valor(QStringLiteral("SELECT rSaldoInicial FROM Cajas WHERE id=") + QuotedStr(caja)).toDouble(), 0);
  Dialogo({QStringLiteral("VENTA DE BOLSAS"), QStringLiteral("150"), {}, 0});
  EXPECT_TRUE(Ultimo().contains(QStringLiteral("|150|EFECTIVO|F|") + caja + QStringLiteral("|"))) << Ultimo().toStdString();
  // The second dialog used the box opened by the first; a box per opening would give 2 here.
  EXPECT_EQ(Valor(QStringLiteral("SELECT count(*) FROM Cajas WHERE fCierre IS NULL")), QStringLiteral("1"));
}

TEST_F(CajaMovUI, SinElPermisoOtroOperadorIngresaPorElMovimiento) {
  ASSERT_FALSE(rolAdmin.isEmpty());
  // The logged-in admin loses the permission, so each attempt below has to go through another
  // operator's login.
  Negar(QStringLiteral("actMovManualCaja"), rolAdmin);
  Operador(QStringLiteral("jefe"), QStringLiteral("rol-jefe"));
  Operador(QStringLiteral("cajero2"), QStringLiteral("rol-cajero2"));
  Negar(QStringLiteral("actMovManualCaja"), QStringLiteral("rol-cajero2"));
  const struct {
    const char* usuario;
    bool dialogo;
    bool guarda;
    // An empty title still expects one message, with a blank title, as cajero2 gets from the
    // panel. A null one expects no message at all, as when the login is cancelled.
    const char* titulo;  // of the refusal
  } casos[] = {{"jefe@demo", true, true, ""},       {"jefe@demo", false, true, ""},
               {"cajero2@demo", true, false, "Error"}, {"cajero2@demo", false, false, ""},
               {"", true, false, nullptr},          {"", false, false, nullptr}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.usuario) + (c.dialogo ? " diálogo" : " panel"));
    mensajes.clear();
    logins = 0;
    const int antes = Movimientos();
    const QString usuario = QString::fromLatin1(c.usuario);
    // One callback answers both windows in turn: the login gives 0 or more and ends there, while
    // -1 lets the movement window be filled. If the permission is refused, only the login arrives.
    TModalesPrueba m([&](QDialog& d) {
      const int r = ResponderLogin(d, usuario, QStringLiteral("clave"));
      if (r >= 0) return r;
      return c.dialogo ? ResponderDialogo(d, {QStringLiteral("PAGO A PROVEEDOR"), QStringLiteral("500"), {}, 0})
                       : ResponderTeclado(d, QStringLiteral("500"));
    });
    // Called directly, because Dialogo and Panel would set up their own runner, which does not
    // answer the login.
    if (c.dialogo) ventana->Comandos->EjecutarManejador(QStringLiteral("actNuevoMovCaja"));
    else ventana->Paneles->Enlaces.actNuevoMovCajaPanelExecute(Boton("PAGO A PROVEEDOR"));
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(Movimientos(), antes + (c.guarda ? 1 : 0)) << Textos().toStdString();
    if (c.guarda) {
      EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();
      // The movement is the logged-in operator's: nothing of the second login is stored.
      EXPECT_EQ(Valor(QStringLiteral("SELECT count(*) FROM MovCaja WHERE IFNULL(sOperadorCreacion,'') LIKE 'jefe%'")),
                QStringLiteral("0"));
    } else if (c.titulo) {
      ASSERT_EQ(mensajes.size(), 1u) << Textos().toStdString();
      EXPECT_EQ(mensajes[0].Titulo, QString::fromLatin1(c.titulo));
      EXPECT_EQ(mensajes[0].Texto,
                QStringLiteral("La cuenta cajero2@demo no tiene permisos para hacer movimiento manual de caja."));
    } else {
      EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();
    }
  }
}

TEST_F(CajaMovUI, QuienNoVeLasCajasRecibeElAvisoYLaPestanaNoSeRecarga) {
  // Only viewing is denied, so the movement is still stored. The operator gets a notice in place
  // of the reload.
  Negar(QStringLiteral("actVerCajas"), rolAdmin);
  Panel(Boton("VENTA DE BOLSAS"), QStringLiteral("75"));
  ASSERT_EQ(mensajes.size(), 1u) << Textos().toStdString();
  EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Error"));
  EXPECT_EQ(mensajes[0].Texto,
            QStringLiteral("El movimiento de caja ha sido guardado, tenga en cuenta que su cuenta %1 no tiene permisos "
                           "para visualizarlo. Deberá ingresar con otra cuenta para poder verlo en la pestaña de Caja.")
                .arg(UsuarioLogin));
  EXPECT_TRUE(Ultimo().contains(QStringLiteral("|75|EFECTIVO|"))) << Ultimo().toStdString();
  EXPECT_EQ(recargas, 0);
}

TEST_F(CajaMovUI, UnaEscrituraFallidaNoDejaFila) {
  const int antes = Movimientos();
  {
    TModalesPrueba m([&](QDialog& d) {
      // Armed once the dialog is up. Building it may itself write, for instance to open a box, and
      // that write would use up the fault meant for the movement.
      PruebasSQL::ArmarFalloEscritura(1);
      return ResponderDialogo(d, {QStringLiteral("PAGO A PROVEEDOR"), QStringLiteral("500"), {}, 0});
    });
    ventana->Comandos->EjecutarManejador(QStringLiteral("actNuevoMovCaja"));
  }
  // Clears the fault in case nothing consumed it, so the rest of the test runs on a working
  // database.
  PruebasSQL::DesarmarFalloEscritura();
  EXPECT_EQ(Movimientos(), antes);
  const QStringList error = MensajesCon(QStringLiteral("Error guardando el movimiento de caja: \r\n"));
  ASSERT_EQ(error.size(), 1) << Textos().toStdString();
  EXPECT_TRUE(error[0].startsWith(QStringLiteral("Error: ")));
  EXPECT_EQ(recargas, 0);
}

TEST_F(CajaMovUI, ElEgresoDelPanelRapidoSinTipoYLaCasillaDeImprimir) {
  // Holds the two special buttons that the calls below dereference, so it must stay alive to the
  // end of the test.
  const TEntradasEspeciales especiales = TEntradasEspeciales::Crear();
  Panel(*especiales.Egresos, QStringLiteral("500"), QStringLiteral("Flete"));
  EXPECT_EQ(titulo, QStringLiteral("Movimiento de Caja: Egresos"));
  // These buttons have no kind in the table: the id is stored as null, the sign comes from the
  // button, so 500 is kept as -500, and the name is stored as text.
  EXPECT_EQ(Ultimo(), QStringLiteral("<null>|-500|EFECTIVO|F|%1|Flete").arg(CajaAbierta()));
  EXPECT_EQ(Valor(QStringLiteral("SELECT sTipoMovCaja FROM MovCaja ORDER BY rowid DESC LIMIT 1")), QStringLiteral("Egresos"));
  Panel(*especiales.Ingresos, QStringLiteral("20"));
  EXPECT_TRUE(Ultimo().startsWith(QStringLiteral("<null>|20|"))) << Ultimo().toStdString();
  // The print box only for a receipt printer of tickets.
  const struct {
    bool usar;
    const char* protocolo;
    bool visible;
  } casos[] = {{false, "ESC/POS", false}, {true, "ESC/POS", true}, {true, "RASTER", true}, {true, "ZPL", false}};
  // Both conditions count: ESC/POS hides the box while the receipt printer is off, and ZPL hides
  // it even with the printer on.
  for (const auto& c : casos) {
    UsarImpresoraPOS = c.usar;
    ProtocoloImpresoraPOS = QString::fromLatin1(c.protocolo);
    Impresora = rsninguna;
    Panel(*especiales.Ingresos, QStringLiteral("1"));
    EXPECT_EQ(chkVisible, c.visible) << c.protocolo;
  }
}

TEST_F(CajaMovUI, ElNuevoDelMenuAbreElDialogoYElComandoDelPanelSinElementoNoHaceNada) {
  // "&Nuevo" of the cash tab's menu is the action itself.
  QAction* nuevo = ventana->Accion(QStringLiteral("actNuevoMovCaja"));
  ASSERT_TRUE(nuevo->isEnabled());
  {
    TModalesPrueba m([&](QDialog& d) {
      return ResponderDialogo(d, {QStringLiteral("VENTA DE BOLSAS"), QStringLiteral("12"), {}, 0});
    });
    // Triggered through the QAction, which checks that the menu entry is wired to the handler; the
    // other tests call the handler by name.
    nuevo->trigger();
  }
  EXPECT_TRUE(Ultimo().startsWith(IdTipo("VENTA DE BOLSAS") + QStringLiteral("|12|"))) << Ultimo().toStdString();
  const int antes = Movimientos();
  int ventanas = 0;
  // Counts any window at all, so the zero expected below rules out a login or a message dialog run
  // through this seam too.
  TModalesPrueba m([&](QDialog&) {
    ++ventanas;
    return int(mrCancel);
  });
  EXPECT_TRUE(ventana->Comandos->Disponible(QStringLiteral("actNuevoMovCajaPanel")));
  // The handler exists and runs, but with no panel item it only leaves a line in the log: no
  // window and no row.
  ASSERT_TRUE(ventana->Comandos->EjecutarManejador(QStringLiteral("actNuevoMovCajaPanel")));
  EXPECT_EQ(ventanas, 0);
  EXPECT_EQ(Movimientos(), antes);
  bool registrado = false;
  for (const auto& canal : m_canal)
    if (canal && canal->Contiene(QStringLiteral("actNuevoMovCajaPanel: sin elemento del panel"))) registrado = true;
  EXPECT_TRUE(registrado);
}

TEST_F(CajaMovUI, LaVentanaDeCierreRegistraElMovimientoYSusTotalesLoSiguen) {
  InstalarVentanasCaja();
  auto* cierre = new TfrmCerrarCaja(ventana.get());
  // The window deletes itself on closing, so its totals have to be read before close() and the
  // pointer not used afterwards.
  cierre->setAttribute(Qt::WA_DeleteOnClose);
  cierre->show();
  // The action is not enabled at once, so the test waits for it; triggering a disabled QAction
  // does nothing.
  ASSERT_TRUE(EsperarQue([&] { return cierre->actNuevoMovCaja->isEnabled(); })) << Textos().toStdString();
  // Taken before the movement, so the check is on the difference: a payment of 500 lowers both
  // figures by 500, whatever the box held.
  const double movimientos = cierre->Cierre.TotalMovCaja, saldo = cierre->Cierre.SaldoCaja;
  {
    TModalesPrueba m([&](QDialog& d) {
      return ResponderDialogo(d, {QStringLiteral("PAGO A PROVEEDOR"), QStringLiteral("500"), {}, 0});
    });
    cierre->actNuevoMovCaja->trigger();
  }
  EXPECT_DOUBLE_EQ(cierre->Cierre.TotalMovCaja, movimientos - 500);
  EXPECT_DOUBLE_EQ(cierre->Cierre.SaldoCaja, saldo - 500);
  cierre->close();
  QCoreApplication::processEvents();
}

TEST_F(CajaMovUI, ElComprobanteVaAlaImpresoraDeRedALaColaOAlFiscal) {
  UsarImpresoraPOS = true;
  ProtocoloImpresoraPOS = QStringLiteral("ESC/POS");
  TImpresoraRedPrueba red;
  Impresoras = QStringList{red.Host()};
  Impresora = red.Host();
  // One job per command, under its name.
  Dialogo({QStringLiteral("PAGO A PROVEEDOR"), QStringLiteral("500"), QStringLiteral("Depósito"), 1});
  // The job is sent apart from the command, so the spool folder is read only after all sends have
  // ended.
  ASSERT_TRUE(TTCPPrinter::EsperarTodos(10000));
  QStringList archivos = Spooler();
  ASSERT_EQ(archivos.size(), 1) << Textos().toStdString();
  QFile f(QDir(CarpetaSpooler()).filePath(archivos[0]));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().contains("\"content\":\"Movimiento de Caja\""));
  f.close();
  // Removed so that the panel's job is again the only file and the count of 1 holds.
  QFile::remove(f.fileName());
  Panel(Boton("PAGO A PROVEEDOR"), QStringLiteral("10"));
  ASSERT_TRUE(TTCPPrinter::EsperarTodos(10000));
  archivos = Spooler();
  ASSERT_EQ(archivos.size(), 1);
  QFile g(QDir(CarpetaSpooler()).filePath(archivos[0]));
  ASSERT_TRUE(g.open(QIODevice::ReadOnly));
  EXPECT_TRUE(g.readAll().contains("\"content\":\"Movimiento de Caja desde el Panel\""));
  g.close();
  QFile::remove(g.fileName());

  // The JSON fiscal printer takes the dialog's voucher; the panel's goes to the receipt printer.
  QList<TListaTrabajo> hasar;
  // The hook only collects jobs, so the size of the list tells which of the two ways in used the
  // fiscal printer.
  InstalarImprimirDocumentoGenericoHasar([&](const TListaTrabajo& l) { hasar << l; });
  ProtocoloImpresora = QStringLiteral("HASAR 2DA GEN HTTP");
  Dialogo({QStringLiteral("VENTA DE BOLSAS"), QStringLiteral("30"), {}, 1});
  ASSERT_EQ(hasar.size(), 1);
  EXPECT_TRUE(hasar[0].contains(QByteArray("VENTA DE BOLSAS\r\n")));
  Panel(Boton("VENTA DE BOLSAS"), QStringLiteral("30"));
  EXPECT_EQ(hasar.size(), 1);
  ASSERT_TRUE(TTCPPrinter::EsperarTodos(10000));
  // One file, the panel's. A dialog voucher sent to both printers would have left 2.
  EXPECT_EQ(Spooler().size(), 1);
  for (const QString& a : Spooler()) QFile::remove(QDir(CarpetaSpooler()).filePath(a));
  // With the fiscal protocol still set, the next dialog's voucher would go to the hook and never
  // reach the queue.
  ProtocoloImpresora.clear();

  // An installed queue gets the raw job under its title; one that fails keeps the movement.
  TImpresoraIPPPrueba cola(QStringLiteral("TermicaCajaMov"));
  // The list held the network host; emptied, the name set next is taken as an installed queue.
  Impresoras.clear();
  Impresora = cola.Nombre();
  Dialogo({QStringLiteral("VENTA DE BOLSAS"), QStringLiteral("40"), {}, 1});
  const QStringList trabajos = cola.EsperarTrabajos(1);
  ASSERT_EQ(trabajos.size(), 1);
  EXPECT_TRUE(trabajos[0].contains(QStringLiteral("mostrova_-_movimiento_de_caja"))) << trabajos[0].toStdString();
  // With the queue stopped the voucher cannot be printed, yet the row is expected: a printing
  // failure does not undo the stored movement.
  cola.Detener();
  const int antes = Movimientos();
  Dialogo({QStringLiteral("VENTA DE BOLSAS"), QStringLiteral("45"), {}, 1});
  EXPECT_EQ(Movimientos(), antes + 1);
  EXPECT_TRUE(Ultimo().contains(QStringLiteral("|45|EFECTIVO|F|"))) << Ultimo().toStdString();
}

}  // namespace
