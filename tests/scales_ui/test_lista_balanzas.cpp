// The scale list window and the scale edit window over a real balanzas.json in the test's data
// folder, with the edit window answered through the folder's modal runner.
#include "data/ganchos.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "platform/json.h"
#include "platform/upuertoserie.h"
#include "scales/uBalanzas.h"
#include "scales/ui/uListBalanzas.h"
#include "scales/ui/uNuevaBalanza.h"
#include "scales/ui/umodalbalanzas.h"
#include "settings/uarchivoconfiguracion.h"
#include "settings/ui/uConfig.h"
#include "settings/variables_configuracion.h"
#include "tests/support/capturas_prueba.h"
#include "tests/support/entorno.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Fixture that replaces three outside parts of the windows: the serial port list, the message box
// and the modal run of a dialog. The installed functions capture the fixture and read Puertos,
// Respuestas and Guion at the moment they are called, so a test may change these after SetUp and
// the next window or message sees the new value.
class ListaBalanzasVentana : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    // The scale list is shared by the whole process, so entries left by another test would show up
    // in this one's windows and counts.
    ListaBalanzas().clear();
    Puertos = {QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/ttyS3")};
    InstalarFuentePuertosSerie([this] {
      std::vector<TPuertoSerieEquipo> r;
      for (const QString& p : Puertos) r.push_back({p, QStringLiteral("Puerto"), QStringLiteral("Fabricante")});
      return r;
    });
    // Each message is kept as "Titulo|Texto". Answers are taken from the front of Respuestas, one
    // per message; with none queued the default button is returned, so a test that does not care
    // about answers does not block.
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      Mensajes << s.Titulo + QLatin1Char('|') + s.Texto;
      if (Respuestas.isEmpty()) return BotonPorDefecto(s.Botones);
      return Respuestas.takeFirst();
    });
    // The edit window is answered by the test's script; Guardar that does not close it is
    // followed by Cancelar, as the operator would give up.
    InstalarEjecutorModalBalanzas([this](QDialog& d) {
      // A dialog of another type, or a call with no script set, is cancelled without being shown.
      auto* v = dynamic_cast<TfrmNuevaBalanza*>(&d);
      if (!v || !Guion) return int(mrCancel);
      // The window has to be on screen before the script runs, because isVisible() on a child is
      // false while its parent is hidden and the scripts check which controls are visible.
      v->show();
      QCoreApplication::processEvents();
      Guion(*v);
      if (d.result() == mrNone) v->actCancelar->trigger();
      return d.result();
    });
  }
  // The installed functions hold a pointer to this fixture, so they are replaced before it is
  // destroyed.
  void TearDown() override {
    InstalarEjecutorModalBalanzas({});
    InstalarFuentePuertosSerie({});
    InstalarGanchoMensaje({});
    ListaBalanzas().clear();
    EntornoDatos::TearDown();
  }
  // The file is flushed and closed when f goes out of scope, so a window opened after the call
  // reads the full text. A failed ASSERT here leaves only this helper; the calling test goes on.
  static void Escribir(const QByteArray& Texto) {
    QDir().mkpath(CarpetaDatos());
    QFile f(ArchivoBalanzas());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(Texto);
  }
  static QByteArray Leer() {
    QFile f(ArchivoBalanzas());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // The file read back, one "nombre|modelo|tipo|conexion|checked" per scale.
  static QStringList Archivo() {
    // Parses the bytes on disk into a list of its own, so the result shows what was saved and not
    // what ListaBalanzas() holds in memory. With kUna on disk it gives the single row
    // "Mostrador|0|0|/dev/ttyUSB0|1". Unreadable JSON gives one marker row, which makes the
    // comparison fail with a clear text.
    TListaBalanzas l;
    QStringList r;
    if (!BalanzasDesdeJson(Leer(), l)) return {QStringLiteral("<ilegible>")};
    for (const auto& b : l)
      r << QStringList{b->nombre, b->modelo, b->tipo, b->conexion, b->checked ? QStringLiteral("1") : QStringLiteral("0")}
               .join(u'|');
    return r;
  }
  static QStringList Lineas(const TfrmListBalanzas& v) {
    QStringList r;
    for (int i = 0; i < v.lbBalanzas->count(); ++i) r << v.lbBalanzas->item(i)->text();
    return r;
  }
  // Tipo decides which control receives Conexion: 0 picks a port in the combo box, any other value
  // goes to the IP field. A port that is not listed makes findText return -1, which leaves the
  // combo box with nothing chosen.
  static void Llenar(TfrmNuevaBalanza& v, const QString& Nombre, int Modelo, int Tipo, const QString& Conexion) {
    v.edtNombre->Edit->setText(Nombre);
    v.cbModelo->setCurrentIndex(Modelo);
    v.cbTipo->setCurrentIndex(Tipo);
    if (Tipo == 0) v.cbConexionBalanza->setCurrentIndex(v.cbConexionBalanza->findText(Conexion));
    else v.edtIP->Edit->setText(Conexion);
  }

  QStringList Puertos, Mensajes;
  QList<TBoton> Respuestas;
  // Plays the operator inside the edit window. It must be set before the click that opens the
  // window, since the runner calls it during that click.
  std::function<void(TfrmNuevaBalanza&)> Guion;
};

// A single ticked serial scale, written compactly. Tests compare the raw bytes with this constant
// to show that the file was not rewritten with other content.
const QByteArray kUna =
    R"([{"id":"0f8fad5b-d9cb-469f-a165-70867728950e","nombre":"Mostrador","modelo":"0","tipo":"0","conexion":"/dev/ttyUSB0","checked":true}])";

TEST_F(ListaBalanzasVentana, SinArchivoAbreVaciaConEditarYEliminarApagados) {
  TfrmListBalanzas v;
  v.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(v.windowTitle(), QStringLiteral("Impresoras de Red"));
  EXPECT_EQ(v.Header->Texto(), QStringLiteral("Balanzas"));
  EXPECT_EQ(v.lbBalanzas->count(), 0);
  EXPECT_TRUE(v.btnAgregar->isEnabled());
  EXPECT_FALSE(v.btnEditar->isEnabled());
  EXPECT_FALSE(v.btnEliminar->isEnabled());
  EXPECT_FALSE(v.Footer->Guardar->isVisible());
  EXPECT_FALSE(v.Footer->Eliminar->isVisible());
  EXPECT_TRUE(v.Footer->Cancelar->isVisible());
  v.Footer->Cancelar->click();
  EXPECT_EQ(v.result(), mrCancel);
  // A missing file counts as an empty list and is not reported to the operator.
  EXPECT_TRUE(Mensajes.isEmpty());
}

TEST_F(ListaBalanzasVentana, AgregaBalanzasDeRedYSerial) {
  TfrmListBalanzas v;
  Guion = [](TfrmNuevaBalanza& n) {
    EXPECT_EQ(n.windowTitle(), QStringLiteral("Nueva Balanza"));
    EXPECT_TRUE(n.cbConexionBalanza->isVisible());
    EXPECT_FALSE(n.edtIP->isVisible());
    EXPECT_FALSE(n.Footer->Eliminar->isVisible());
    // Choosing type 1 swaps the port combo box for the IP field at once, which the two checks
    // below confirm while the window is still open.
    Llenar(n, QStringLiteral("Fiambrería"), 4, 1, QStringLiteral("127.0.0.9"));
    EXPECT_FALSE(n.cbConexionBalanza->isVisible());
    EXPECT_TRUE(n.edtIP->isVisible());
    n.actGuardar->trigger();
  };
  // The click returns only after the script has run and the window has closed, so Guion can be
  // replaced right after it.
  v.btnAgregarClick();
  Guion = [](TfrmNuevaBalanza& n) {
    Llenar(n, QStringLiteral("Carnes"), 8, 0, QStringLiteral("/dev/ttyS3"));
    n.Footer->Guardar->click();
  };
  v.btnAgregarClick();
  // New scales are appended in the order they were added and start unticked, hence the final 0.
  // Model and type are stored as combo box indexes written as text: 4 and 1 for the first scale.
  EXPECT_EQ(Archivo(), (QStringList{QString::fromUtf8("Fiambrería|4|1|127.0.0.9|0"), QStringLiteral("Carnes|8|0|/dev/ttyS3|0")}));
  EXPECT_EQ(Lineas(v), (QStringList{QString::fromUtf8("Fiambrería (127.0.0.9)"), QStringLiteral("Carnes (/dev/ttyS3)")}));
  ASSERT_EQ(ListaBalanzas().size(), 2u);
  // 36 characters is the length of a UUID in text without braces: 32 digits and 4 hyphens. The two
  // scales must not share one.
  const QString id = ListaBalanzas()[0]->id;
  EXPECT_EQ(id.size(), 36);
  EXPECT_EQ(id, id.toLower());
  EXPECT_NE(id, ListaBalanzas()[1]->id);
  EXPECT_TRUE(Mensajes.isEmpty());
  // A cancelled window adds nothing.
  Guion = [](TfrmNuevaBalanza& n) {
    Llenar(n, QStringLiteral("Otra"), 0, 1, QStringLiteral("127.0.0.10"));
    n.actCancelar->trigger();
  };
  v.btnAgregarClick();
  EXPECT_EQ(Archivo().size(), 2);
}

// Changes name, type and connection together. The last field of the expected row stays 1 because
// the tick comes from the stored scale and the script does not touch it.
TEST_F(ListaBalanzasVentana, EditarConservaIdYMarca) {
  Escribir(kUna);
  TfrmListBalanzas v;
  ASSERT_EQ(Lineas(v), QStringList{QStringLiteral("Mostrador (/dev/ttyUSB0)")});
  v.lbBalanzas->setCurrentRow(0);
  EXPECT_TRUE(v.btnEditar->isEnabled());
  EXPECT_TRUE(v.btnEliminar->isEnabled());
  Guion = [](TfrmNuevaBalanza& n) {
    EXPECT_EQ(n.edtNombre->Edit->text(), QStringLiteral("Mostrador"));
    EXPECT_EQ(n.cbConexionBalanza->currentText(), QStringLiteral("/dev/ttyUSB0"));
    n.edtNombre->Edit->setText(QStringLiteral("Mostrador 2"));
    n.cbTipo->setCurrentIndex(1);
    n.edtIP->Edit->setText(QStringLiteral("127.0.0.4"));
    n.actGuardar->trigger();
  };
  v.btnEditarClick();
  EXPECT_EQ(Archivo(), QStringList{QStringLiteral("Mostrador 2|0|1|127.0.0.4|1")});
  // Archivo() leaves the id out of its rows, so it is checked on the raw bytes. This also fixes id
  // as the first key of the object.
  EXPECT_TRUE(Leer().startsWith(R"([{"id":"0f8fad5b-d9cb-469f-a165-70867728950e",)"));
}

TEST_F(ListaBalanzasVentana, UnPuertoQueYaNoEstaNoQuedaElegidoYPideLlenarLosCampos) {
  Escribir(kUna);
  // Changed before the edit window is opened, as that window takes its port list when it is
  // created.
  Puertos = {QStringLiteral("/dev/ttyS3")};
  TfrmListBalanzas v;
  v.lbBalanzas->setCurrentRow(0);
  bool abierta = false;
  Guion = [&](TfrmNuevaBalanza& n) {
    EXPECT_EQ(n.cbConexionBalanza->currentIndex(), -1);
    n.actGuardar->trigger();
    // mrNone means that Guardar was refused and the window is still open. The flag starts false,
    // so the check after the click also fails if the script did not run at all.
    abierta = n.result() == mrNone;
    // The typed values reached the record before the check.
    EXPECT_EQ(n.Balanza->conexion, QString());
  };
  v.btnEditarClick();
  EXPECT_TRUE(abierta);
  EXPECT_EQ(Mensajes, QStringList{QStringLiteral("Balanzas|Por favor, llene todos los campos antes de guardar.")});
  // The refused save and the cancel that follows leave the file byte for byte as it was.
  EXPECT_EQ(Leer(), kUna);
  // The edit given up leaves the record as it was.
  EXPECT_EQ(ListaBalanzas()[0]->conexion, QStringLiteral("/dev/ttyUSB0"));
  // An empty name is refused the same way.
  Mensajes.clear();
  Guion = [](TfrmNuevaBalanza& n) {
    Llenar(n, QString(), 0, 1, QStringLiteral("127.0.0.3"));
    n.actGuardar->trigger();
  };
  v.btnAgregarClick();
  EXPECT_EQ(Mensajes, QStringList{QStringLiteral("Balanzas|Por favor, llene todos los campos antes de guardar.")});
  EXPECT_EQ(ListaBalanzas().size(), 1u);
  // A later save stores the scale as it was before the abandoned edit.
  Guion = [](TfrmNuevaBalanza& n) {
    Llenar(n, QStringLiteral("Carnes"), 1, 1, QStringLiteral("127.0.0.3"));
    n.actGuardar->trigger();
  };
  v.btnAgregarClick();
  // Saving writes the whole list, so an edit that had leaked into memory would surface here: the
  // first row would read "Mostrador|0|0||1", with the port missing.
  EXPECT_EQ(Archivo(), (QStringList{QStringLiteral("Mostrador|0|0|/dev/ttyUSB0|1"), QStringLiteral("Carnes|1|1|127.0.0.3|0")}));
}

TEST_F(ListaBalanzasVentana, EliminarLaUnicaDejaUnArregloVacio) {
  Escribir(kUna);
  TfrmListBalanzas v;
  v.lbBalanzas->setCurrentRow(0);
  // The first click is answered with Cancelar, so nothing is deleted and the row stays selected
  // for the second click, which is answered with Ok.
  Respuestas = {TBoton::Cancelar};
  v.btnEliminarClick();
  EXPECT_EQ(Leer(), kUna);
  EXPECT_EQ(Mensajes, QStringList{QString::fromUtf8("Eliminar Balanza|¿Confirma eliminar la balanza \"Mostrador (/dev/ttyUSB0)\"?")});
  Respuestas = {TBoton::Ok};
  v.btnEliminarClick();
  // Deleting the last scale writes an empty array; the file is neither removed nor left blank.
  EXPECT_EQ(Leer(), QByteArray("[]"));
  EXPECT_EQ(v.lbBalanzas->count(), 0);
  EXPECT_FALSE(v.btnEditar->isEnabled());
  EXPECT_FALSE(v.btnEliminar->isEnabled());
}

TEST_F(ListaBalanzasVentana, UnaEscrituraFallidaSeMuestraYLaListaSigueEnMemoria) {
  // A folder created at the file's own path makes the save fail, because it cannot be opened or
  // replaced as a file.
  ASSERT_TRUE(QDir().mkpath(ArchivoBalanzas()));
  TfrmListBalanzas v;
  Guion = [](TfrmNuevaBalanza& n) {
    Llenar(n, QStringLiteral("Mostrador"), 0, 1, QStringLiteral("127.0.0.9"));
    n.actGuardar->trigger();
  };
  v.btnAgregarClick();
  ASSERT_EQ(Mensajes.size(), 1);
  // Only the start is compared, since the text after the line break is not fixed by this test.
  EXPECT_TRUE(Mensajes[0].startsWith(QStringLiteral("Error|No se pudo guardar la lista de balanzas.\r\n"))) << Mensajes[0].toStdString();
  EXPECT_EQ(Lineas(v), QStringList{QStringLiteral("Mostrador (127.0.0.9)")});
  EXPECT_EQ(ListaBalanzas().size(), 1u);
}

TEST_F(ListaBalanzasVentana, LosPuertosSonLosDeLaVentanaDeConfiguracion) {
  TfrmNuevaBalanza n;
  QStringList enVentana;
  for (int i = 0; i < n.cbConexionBalanza->count(); ++i) enVentana << n.cbConexionBalanza->itemText(i);
  EXPECT_EQ(enVentana, PuertosSerieDelEquipo());
  // Compared as lists, so the order of the ports counts as well as their names.
  EXPECT_EQ(enVentana, Puertos);
  EXPECT_EQ(n.cbConexionBalanza->currentIndex(), 0);
  // A port list that cannot be read leaves the window with none.
  InstalarFuentePuertosSerie([]() -> std::vector<TPuertoSerieEquipo> { throw std::runtime_error("sin puertos"); });
  // The constructor has to absorb the exception from the port source: the window still opens, with
  // an empty combo box.
  TfrmNuevaBalanza sin;
  EXPECT_EQ(sin.cbConexionBalanza->count(), 0);
}

TEST_F(ListaBalanzasVentana, ModelosYClaveDeLaCuoraNeo) {
  TfrmNuevaBalanza n;
  ASSERT_EQ(n.cbModelo->count(), 10);
  EXPECT_EQ(n.cbModelo->itemText(9), QStringLiteral("Systel Cuora Neo"));
  EXPECT_EQ(n.cbModelo->currentIndex(), 0);
  EXPECT_EQ(n.cbTipo->itemText(1), QStringLiteral("WiFi/TCP"));
  n.show();
  QCoreApplication::processEvents();
  EXPECT_FALSE(n.edtClaveBase->isVisible());
  // Index 9 is the only model in this test that brings up the key field; with index 0 it was
  // hidden.
  Llenar(n, QStringLiteral("Neo"), 9, 1, QStringLiteral("127.0.0.2"));
  EXPECT_TRUE(n.edtClaveBase->isVisible());
  EXPECT_EQ(n.edtClaveBase->Edit->echoMode(), QLineEdit::Password);
  // Capturing starts before the key is typed, so whatever is logged while typing or saving falls
  // inside the capture.
  CapturarLog();
  n.edtClaveBase->Edit->setText(QStringLiteral("clave-de-prueba"));
  n.actGuardar->trigger();
  // The window is not run through the modal runner here, so its result and record can be read
  // directly after the save.
  EXPECT_EQ(n.result(), mrOk);
  EXPECT_EQ(ClaveBaseBalanzaSystel, QStringLiteral("clave-de-prueba"));
  EXPECT_EQ(n.Balanza->modelo, QStringLiteral("9"));
  // Kept in the settings file, and never written to the log.
  ClaveBaseBalanzaSystel.clear();
  TArchivoConfiguracion archivo;
  archivo.CargarConfig();
  EXPECT_EQ(ClaveBaseBalanzaSystel, QStringLiteral("clave-de-prueba"));
  for (const auto& canal : m_canal) {
    // Stops the test on a null channel, which the next line would otherwise dereference.
    ASSERT_TRUE(canal);
    EXPECT_FALSE(canal->Contiene(QStringLiteral("clave-de-prueba")));
  }
}

TEST_F(ListaBalanzasVentana, UnModeloOTipoQueNoEsNumeroAbreConElPrimero) {
  // "siete" and "red" are not numbers, so both combo boxes fall back to index 0. Type 0 is serial,
  // which is why the connection is then looked up among the ports and found. Saving without
  // changes writes the fallback back as "0" and "0".
  Escribir(R"([{"id":"1","nombre":"Rara","modelo":"siete","tipo":"red","conexion":"/dev/ttyS3","checked":false}])");
  TfrmListBalanzas v;
  v.lbBalanzas->setCurrentRow(0);
  Guion = [](TfrmNuevaBalanza& n) {
    EXPECT_EQ(n.cbModelo->currentIndex(), 0);
    EXPECT_EQ(n.cbTipo->currentIndex(), 0);
    EXPECT_EQ(n.cbConexionBalanza->currentText(), QStringLiteral("/dev/ttyS3"));
    n.actGuardar->trigger();
  };
  v.btnEditarClick();
  EXPECT_EQ(Archivo(), QStringList{QStringLiteral("Rara|0|0|/dev/ttyS3|0")});
}

TEST_F(ListaBalanzasVentana, Capturas) {
  Escribir(R"([{"id":"1","nombre":"Mostrador","modelo":"0","tipo":"1","conexion":"127.0.0.9","checked":false},)"
           R"({"id":"2","nombre":"Carnes","modelo":"8","tipo":"0","conexion":"/dev/ttyUSB0","checked":false}])");
  TfrmListBalanzas v;
  // Selecting a row enables the edit and delete buttons, so the picture shows them in that state.
  v.lbBalanzas->setCurrentRow(0);
  EXPECT_TRUE(GuardarCaptura(v, QStringLiteral("balanzas"), QSize(460, 420)));
  TfrmNuevaBalanza n;
  Llenar(n, QStringLiteral("Mostrador"), 0, 1, QStringLiteral("127.0.0.9"));
  EXPECT_TRUE(GuardarCaptura(n, QStringLiteral("nueva_balanza"), QSize(420, 380)));
}

}  // namespace
