// The customisable panel: its layout file (read, written, refused), the press dispatch, edit
// mode with its shortcuts suspended, placing new buttons, and the list view.
#include "kit/MesaButton.h"
#include "kit/MostrovaTheme.h"
#include "kit/PanelPersonalizable.h"
#include "kit/SmallControls.h"
#include "kit/ulistaacciones.h"
#include "data/ganchos.h"
#include "platform/json.h"
#include "tests/support/entorno.h"

#include <QFile>
#include <QProcess>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

QByteArray Leer(const QString& Archivo) {
  QFile f(Archivo);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Escribir(const QString& Archivo, const QByteArray& Texto) {
  QFile f(Archivo);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(Texto);
}

const QByteArray kConfig = R"({"Tipo":"config","Tabs":"General\r\nBebidas\r\n"})";
QByteArray General(const char* Caption, int Tag, const char* Hint = "", int Tab = 0, const char* Extra = "") {
  return QStringLiteral(R"({"Caption":"%1","Tag":%2,"Hint":"%3","Left":%4,"Top":0,"Width":96,"Height":60,"Tipo":"general","Color":"clSkyBlue","Tab":%5%6})")
      .arg(QString::fromUtf8(Caption)).arg(Tag).arg(QString::fromUtf8(Hint)).arg(Tag * 100).arg(Tab).arg(QString::fromUtf8(Extra))
      .toUtf8();
}
QByteArray Arreglo(const QList<QByteArray>& Entradas) { return "[" + Entradas.join(',') + "]"; }

class PanelPersonalizable : public ::testing::Test {
protected:
  void SetUp() override {
    ventana.resize(600, 500);
    panel = new TPanelPersonalizable(&ventana);
    panel->resize(600, 500);
    panel->ActionList = &lista;
    panel->NombreArchivo = dir.filePath(QStringLiteral("demo_pp.json"));
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      Mensajes << s.Texto;
      return TBoton::Ok;
    });
  }
  void TearDown() override {
    InstalarGanchoMensaje({});
    EstablecerFalloEscrituraPanel({});
  }
  QWidget* Boton(const QString& Caption) const {
    for (QWidget* b : panel->Botones())
      if (CaptionBoton(b) == Caption) return b;
    return nullptr;
  }
  void Cargar(const QList<QByteArray>& Entradas) {
    Escribir(panel->NombreArchivo, Arreglo(Entradas));
    (void)panel->CargarConfiguracion();
  }
  QTemporaryDir dir;
  QWidget ventana;
  TPanelPersonalizable* panel = nullptr;
  TListaAcciones lista;
  QStringList Mensajes;
};

}  // namespace

// --- The layout file ---------------------------------------------------------------------------

TEST_F(PanelPersonalizable, ElResultadoCuentaLasEntradasDelArchivo) {
  struct Caso {
    QList<QByteArray> Entradas;
    bool Esperado;
    int Botones;
  } casos[] = {
      {{kConfig}, false, 0},
      {{kConfig, General("A", 0)}, false, 1},
      {{kConfig, General("A", 0), General("B", 1)}, true, 2},
      // Two identical entries are counted, then loaded as one.
      {{kConfig, General("A", 0), General("A", 0)}, true, 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(Arreglo(c.Entradas).toStdString());
    Escribir(panel->NombreArchivo, Arreglo(c.Entradas));
    EXPECT_EQ(panel->CargarConfiguracion(), c.Esperado);
    EXPECT_EQ(panel->CantidadBotones(), c.Botones);
  }
  EXPECT_EQ(panel->Pestanias(), (QStringList{"General", "Bebidas"}));
  panel->NombreArchivo = dir.filePath(QStringLiteral("no_existe.json"));
  EXPECT_FALSE(panel->CargarConfiguracion());
  EXPECT_EQ(panel->CantidadBotones(), 1);  // a missing file changes nothing
}

TEST_F(PanelPersonalizable, ElTamanoDeBotonEscalaLoGuardadoYVuelve) {
  Cargar({kConfig, General("Coca", 0, "p1")});
  panel->SetButtonSize(1.5);
  QWidget* b = Boton(QStringLiteral("Coca"));
  ASSERT_TRUE(b);
  b->move(150, 90);
  panel->GuardarConfiguracion();
  TJsonDocumento doc;
  ASSERT_TRUE(JsonParsear(Leer(panel->NombreArchivo), doc));
  const TJsonValor& e = doc[1];
  EXPECT_EQ(JsonNumero(e, QStringLiteral("Left")), 100);
  EXPECT_EQ(JsonNumero(e, QStringLiteral("Top")), 60);
  EXPECT_EQ(JsonNumero(e, QStringLiteral("Width")), 96);
  // Keys in the file's order, numbers with a fraction.
  EXPECT_TRUE(Leer(panel->NombreArchivo).contains(
      R"({"Caption":"Coca","Tag":0,"Hint":"p1","Left":100.0,"Top":60.0,"Width":96.0,"Height":60.0,"Tipo":"general","Color":"clSkyBlue","Tab":0,"ShortCut":"","Value":0.0})"));
  EXPECT_FALSE(panel->CargarConfiguracion());  // one button: false, and loaded
  ASSERT_TRUE(Boton(QStringLiteral("Coca")));
  EXPECT_EQ(Boton(QStringLiteral("Coca"))->pos(), QPoint(150, 90));
  EXPECT_EQ(Boton(QStringLiteral("Coca"))->width(), 144);
}

TEST_F(PanelPersonalizable, LeeLoQueLaPlataformaEscribio) {
  const QByteArray bom = "\xEF\xBB\xBF";
  Escribir(panel->NombreArchivo,
           bom + "[\n  " + kConfig + ",\n" +
               R"({"Caption":"Mesa 0","Tag":0,"Hint":"Cuadrado","Left":0,"Top":0,"Width":96,"Height":60,"Tipo":"mesa","Grande":false,"Redondo":true},)" +
               R"({"Caption":"Sin tipo","Tag":2,"Hint":"f1","Left":1.92e2,"Top":6E1,"Width":96.4,"Height":59.6},)" +
               R"({"Caption":")" + QByteArray(40, 'x') + R"(","Tag":6,"Hint":"","Left":0,"Top":120,"Width":96,"Height":60,"Tipo":"otro","Color":"$00123456","Tab":1,"ShortCut":"Ctrl+F5","Value":1.2e1}])");
  ASSERT_TRUE(panel->CargarConfiguracion());
  auto* mesa = qobject_cast<TMesaButton*>(Boton(QStringLiteral("Mostrador")));
  ASSERT_TRUE(mesa);
  EXPECT_TRUE(mesa->Redondo());
  EXPECT_EQ(mesa->Tab, 0);
  auto* sinTipo = qobject_cast<TBotonPanel*>(Boton(QStringLiteral("Sin tipo")));
  ASSERT_TRUE(sinTipo);
  EXPECT_EQ(sinTipo->Color, clSkyBlue);
  EXPECT_EQ(sinTipo->Tab, 0);
  EXPECT_EQ(sinTipo->geometry(), QRect(192, 60, 96, 60));
  auto* largo = qobject_cast<TBotonPanel*>(Boton(QString(32, 'x') + " ..."));
  ASSERT_TRUE(largo);
  EXPECT_EQ(largo->Color, 0x00123456u);
  EXPECT_EQ(largo->Value, 12);
  EXPECT_EQ(largo->Accion->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F5));
  // Written back: the identifiers and the shortcut as they were, the table first.
  panel->GuardarConfiguracion();
  const QByteArray escrito = Leer(panel->NombreArchivo);
  EXPECT_FALSE(escrito.startsWith(bom));
  EXPECT_TRUE(escrito.contains(R"("Color":"$00123456")"));
  EXPECT_TRUE(escrito.contains(R"("ShortCut":"Ctrl+F5")"));
  EXPECT_TRUE(escrito.startsWith(R"([{"Tipo":"config","Tabs":"General\r\nBebidas\r\n"},{"Caption":"Mostrador","Tag":0)"));
  // Another JSON tool reads it.
  QProcess python;
  python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QStringLiteral("import json,sys; print(len(json.load(open(sys.argv[1]))))"), panel->NombreArchivo});
  ASSERT_TRUE(python.waitForFinished(20000));
  EXPECT_EQ(python.readAllStandardOutput().trimmed(), "4");
}

TEST_F(PanelPersonalizable, ColoresYAtajosEnAmbosSentidos) {
  EXPECT_EQ(ColorAIdentificador(0xF0CAA6), "clSkyBlue");
  EXPECT_EQ(IdentificadorAColor("clSkyBlue"), std::optional<TColorPanel>(0xF0CAA6));
  EXPECT_EQ(ColorAIdentificador(0x00123456), "$00123456");
  EXPECT_EQ(IdentificadorAColor("$00123456"), std::optional<TColorPanel>(0x123456));
  EXPECT_EQ(ColorAIdentificador(0x8000000F), "clBtnFace");
  EXPECT_FALSE(IdentificadorAColor("celeste").has_value());
  for (const char* t : {"Ctrl+F5", "Ctrl+0", "Ctrl+F12", "Shift+Ctrl+A", "Alt+Enter", "Del", "F9"}) {
    SCOPED_TRACE(t);
    EXPECT_EQ(AtajoATexto(TextoAAtajo(QString::fromLatin1(t))), QString::fromLatin1(t));
  }
  EXPECT_TRUE(TextoAAtajo("Ctrl+Nada").isEmpty());
  EXPECT_EQ(ColorContrastePanel(clBlack), clWhite);
  EXPECT_EQ(ColorContrastePanel(clSkyBlue), clBlack);
  EXPECT_EQ(ColorContrastePanel(0x8000000F), clWhite);
}

TEST_F(PanelPersonalizable, UnaEntradaMalaNoTocaNiLosBotonesNiElArchivo) {
  Cargar({kConfig, General("A", 0), General("B", 1)});
  ASSERT_EQ(panel->CantidadBotones(), 2);
  const QList<QByteArray> malas[] = {
      {kConfig, General("C", 0), R"({"Caption":"D","Tag":"uno","Hint":"","Left":0,"Top":0,"Width":96,"Height":60})", General("E", 1)},
      {kConfig, General("C", 0), R"({"Caption":"D","Hint":"","Left":0,"Top":0,"Width":96,"Height":60,"Tipo":"general","Color":"clRed"})"},
      {kConfig, R"({"Caption":"M","Tag":1,"Hint":"","Left":0,"Top":0,"Width":96,"Height":60,"Tipo":"mesa","Grande":1,"Redondo":false})"},
      {kConfig, General("C", 0), "[1]"},
  };
  for (const QList<QByteArray>& m : malas) {
    SCOPED_TRACE(Arreglo(m).toStdString());
    const QByteArray texto = Arreglo(m);
    Escribir(panel->NombreArchivo, texto);
    EXPECT_THROW((void)panel->CargarConfiguracion(), std::exception);
    EXPECT_EQ(panel->CantidadBotones(), 2);
    EXPECT_TRUE(Boton("A") && Boton("B"));
    EXPECT_EQ(Leer(panel->NombreArchivo), texto);
  }
  Escribir(panel->NombreArchivo, R"({"Tipo":"config"})");
  EXPECT_THROW((void)panel->CargarConfiguracion(), std::exception);
  EXPECT_EQ(panel->CantidadBotones(), 2);
}

TEST_F(PanelPersonalizable, UnaEscrituraFallidaDejaElArchivoAnterior) {
  Cargar({kConfig, General("A", 0), General("B", 1)});
  const QByteArray antes = Leer(panel->NombreArchivo);
  delete Boton("A");
  EstablecerFalloEscrituraPanel([] { return true; });
  EXPECT_THROW(panel->GuardarConfiguracion(), std::exception);
  EXPECT_EQ(Leer(panel->NombreArchivo), antes);
  EXPECT_FALSE(panel->GuardandoConfiguracion());
  EstablecerFalloEscrituraPanel({});
  panel->GuardarConfiguracion();
  EXPECT_FALSE(Leer(panel->NombreArchivo).contains("\"A\""));
}

TEST_F(PanelPersonalizable, UnSegundoGuardadoEsperaAlPrimero) {
  Cargar({kConfig, General("A", 0)});
  // The save lets pending events run once: a second save queued before it is refused.
  QTimer::singleShot(0, panel, [this] { panel->GuardarConfiguracion(); });
  panel->GuardarConfiguracion();
  ASSERT_EQ(Mensajes.size(), 1);
  EXPECT_TRUE(Mensajes[0].startsWith(QStringLiteral("Todavía se está guardando el archivo")));
}

TEST_F(PanelPersonalizable, ModoReducidoSoloDescuentosEnLaPrimeraPestania) {
  panel->SetModoReducido(true);
  Cargar({kConfig, General("Prod", 0), General("Desc", 6, "", 1), General("Efectivo", 8),
          R"({"Caption":"5","Tag":5,"Hint":"Cuadrado","Left":0,"Top":0,"Width":96,"Height":60,"Tipo":"mesa","Grande":false,"Redondo":false})"});
  ASSERT_EQ(panel->CantidadBotones(), 1);
  auto* d = qobject_cast<TBotonPanel*>(Boton("Desc"));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Tab, 0);
  EXPECT_FALSE(d->isHidden());
}

// --- Pressing and editing ----------------------------------------------------------------------

TEST_F(PanelPersonalizable, ElDespachoSigueLaClaseYElTipo) {
  QStringList eventos;
  panel->OnClickButtonDescuentos = [&](TBCMDButtonPanel* b) { eventos << "desc:" + b->text(); };
  panel->OnClickButtonProducto = [&](QWidget* b) { eventos << "prod:" + HintBoton(b); };
  panel->OnClickButtonPagoTarjeta = [&](TBCMDButtonPanel* b) { eventos << "tarjeta:" + b->text(); };
  panel->OnClickButtonMesa = [&](TMesaButton* m) { eventos << "mesa:" + QString::number(Tag(m)); };
  Cargar({kConfig, General("Desc", 6), General("Prod", 0, "p1", 0, R"(,"ShortCut":"Ctrl+1")"), General("Tarjeta", 9),
          R"({"Caption":"7","Tag":7,"Hint":"Cuadrado","Left":300,"Top":0,"Width":96,"Height":60,"Tipo":"mesa","Grande":false,"Redondo":false})"});
  ventana.show();
  ventana.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
  for (const char* c : {"Desc", "Prod", "Tarjeta", "7"}) QTest::mouseClick(Boton(c), Qt::LeftButton);
  EXPECT_EQ(eventos, (QStringList{"desc:Desc", "prod:p1", "tarjeta:Tarjeta", "mesa:7"}));
  // The shortcut raises what the click does.
  eventos.clear();
  QTest::keyClick(&ventana, Qt::Key_1, Qt::ControlModifier);
  EXPECT_EQ(eventos, QStringList{"prod:p1"});
  // The same discount as an image button does nothing.
  eventos.clear();
  panel->UsarImageButton = true;
  ASSERT_TRUE(panel->CargarConfiguracion());
  ASSERT_TRUE(qobject_cast<TBCImageButtonPanel*>(Boton("Desc")));
  QTest::mouseClick(Boton("Desc"), Qt::LeftButton);
  QTest::mouseClick(Boton("Prod"), Qt::LeftButton);
  EXPECT_EQ(eventos, QStringList{"prod:p1"});
}

TEST_F(PanelPersonalizable, LaEdicionSuspendeLosAtajosYGuardaAlSalir) {
  int productos = 0;
  QWidget* editado = nullptr;
  panel->OnClickButtonProducto = [&](QWidget*) { ++productos; };
  panel->OnClickDataButton = [&](QWidget* b) { editado = b; };
  Cargar({kConfig, General("Prod", 0, "p1", 0, R"(,"ShortCut":"Ctrl+1")"), General("Otro", 1)});
  ventana.show();
  ventana.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
  panel->EditarClick();
  EXPECT_TRUE(lista.Suspendida());
  EXPECT_EQ(panel->Comando("Editar...")->text(), "Guardar");
  QTest::keyClick(&ventana, Qt::Key_1, Qt::ControlModifier);
  QTest::mouseClick(Boton("Prod"), Qt::LeftButton);
  EXPECT_EQ(productos, 0);
  EXPECT_TRUE(panel->Moviendo());
  EXPECT_EQ(panel->Seleccionado(), Boton("Prod"));
  // Picked up, the button follows a press on the empty area to its grid cell.
  QTest::mouseClick(panel->AreaBotones(), Qt::LeftButton, {}, QPoint(250, 130));
  EXPECT_EQ(Boton("Prod")->pos(), QPoint(192, 120));
  QTest::mouseClick(Boton("Prod"), Qt::LeftButton);
  EXPECT_FALSE(panel->Moviendo());
  panel->EditarBotonClick();
  QTest::mouseClick(Boton("Otro"), Qt::LeftButton);
  EXPECT_EQ(editado, Boton("Otro"));
  panel->EliminarClick();
  QTest::mouseClick(Boton("Otro"), Qt::LeftButton);
  EXPECT_EQ(panel->CantidadBotones(), 1);
  const QByteArray antes = Leer(panel->NombreArchivo);
  EXPECT_TRUE(antes.contains("\"Otro\""));  // nothing saved while editing
  panel->SalirDeEdicion();
  EXPECT_FALSE(lista.Suspendida());
  EXPECT_FALSE(Leer(panel->NombreArchivo).contains("\"Otro\""));
  EXPECT_TRUE(Leer(panel->NombreArchivo).contains(R"("Left":192.0,"Top":120.0)"));
  QTest::keyClick(&ventana, Qt::Key_1, Qt::ControlModifier);
  EXPECT_EQ(productos, 1);
}

TEST_F(PanelPersonalizable, LosBotonesNuevosVanALaPrimeraCeldaLibre) {
  panel->CantidadMesas = 10;
  QList<QByteArray> entradas{kConfig};
  for (int i = 1; i <= 10; ++i)
    entradas << QStringLiteral(R"({"Caption":"%1","Tag":%1,"Hint":"Cuadrado","Left":%2,"Top":0,"Width":96,"Height":60,"Tipo":"mesa","Grande":false,"Redondo":false})")
                    .arg(i).arg(i <= 2 ? (i - 1) * 96 : 2000 + i * 96).toUtf8();
  Cargar(entradas);
  ventana.show();
  ventana.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
  panel->EditarClick();
  EXPECT_FALSE(panel->Comando("Agregar Mesa")->isHidden());
  panel->AgregarMesaClick();
  ASSERT_EQ(panel->CantidadBotones(), 11);
  auto* nueva = qobject_cast<TMesaButton*>(panel->Botones().last());
  ASSERT_TRUE(nueva);
  EXPECT_EQ(Tag(nueva), 10);  // capped at CantidadMesas
  EXPECT_EQ(nueva->pos(), QPoint(192, 0));
  EXPECT_TRUE(panel->Moviendo());
  panel->AgregarBotonClick();
  QWidget* boton = panel->Botones().last();
  EXPECT_EQ(CaptionBoton(boton), "Acción 1");
  EXPECT_EQ(boton->pos(), QPoint(288, 0));
  EXPECT_EQ(panel->Seleccionado(), boton);
}

TEST_F(PanelPersonalizable, LaFamiliaAbreLaListaYElAlfabetoLaAcota) {
  std::vector<std::unique_ptr<TPanelItem>> items;
  for (const char* n : {"Agua", "Alfajor", "Banana", "Cafe"})
    items.push_back(std::make_unique<TPanelItem>(n, QString("id-") + n, "f1", n, 0, false, 0, ""));
  int familias = 0;
  panel->OnClickButtonFamilia = [&](QWidget*) {
    ++familias;
    for (const auto& i : items) panel->ListaItems.push_back(i.get());
  };
  Cargar({kConfig, General("Bebidas", 2, "f1")});
  ventana.show();
  ventana.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
  QTest::mouseClick(Boton("Bebidas"), Qt::LeftButton);
  EXPECT_EQ(familias, 1);
  EXPECT_EQ(panel->FiltroActual, "[x]");
  EXPECT_TRUE(panel->ListaVisible());
  EXPECT_EQ(panel->BotonesLista().size(), 4);
  EXPECT_FALSE(panel->Comando("Editar...")->isEnabled());
  EXPECT_FALSE(panel->Alfabeto()->isHidden());
  EXPECT_EQ(TGrillaAlfabeto::Teclas().size(), 38);
  panel->TeclaAlfabeto("A");
  QStringList captions;
  for (TBCMDButtonPanel* b : panel->BotonesLista()) captions << b->text();
  EXPECT_EQ(captions, (QStringList{"Agua", "Alfajor"}));
  QString pedido;
  panel->OnClickButtonProducto = [&](QWidget* b) { pedido = HintBoton(b); };
  QTest::mouseClick(panel->BotonesLista()[1], Qt::LeftButton);
  EXPECT_EQ(pedido, "id-Alfajor");
  // "<- Atrás" closes it.
  QWidget* atras = nullptr;
  for (QWidget* b : panel->Botones())
    if (CaptionBoton(b) == "<- Atrás") atras = b;
  ASSERT_TRUE(atras);
  QTest::mouseClick(atras, Qt::LeftButton);
  EXPECT_FALSE(panel->ListaVisible());
  EXPECT_TRUE(panel->Alfabeto()->isHidden());
  EXPECT_TRUE(panel->Comando("Editar...")->isEnabled());
  panel->ListaItems.clear();
}
