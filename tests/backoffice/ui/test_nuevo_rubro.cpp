// The open-amount line window offscreen over a real encrypted database whose products table is
// built from the cloud's model: which department products it lists and in what order, the preset
// product, the amount box's key rule (letters walking the list, the separator, the minus sign),
// the keypad typing into its own box only, the quick amounts from the banknote list, the zero
// amount refused at OK, and a products table that cannot be read.
#include "backoffice/ui/unuevorubro.h"
#include "backoffice/urubro.h"

#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_textos.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/ugrillaconpie.h"
#include "kit/uventanas.h"
#include "settings/variables_configuracion.h"
#include "sync/umodelo.h"
#include "tests/support/entorno.h"
#include "tools/nube-local/modelo.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

struct TRubro {
  const char* codigo;
  const char* nombre;
  const char* tipo;
  const char* activo;
  bool borrado;
};

// Listed by numeric code ("10" after "3"); a product, an inactive and a deleted department are
// left out.
const TRubro kRubros[] = {
    {"10", "BEBIDAS", "U", "T", false}, {"2", "ACEITES", "U", "T", false},
    {"1", "ALMACEN", "U", "T", false},  {"3", "ARTICULOS DE LIMPIEZA", "U", "T", false},
    {"20", "almidon", "U", "T", false}, {"4", "AZUCAR", "P", "T", false},
    {"5", "AVENA", "U", "F", false},    {"6", "ANANA", "U", "T", true},
};

QString IdDe(const char* Codigo) {
  return QStringLiteral("22222222-0000-0000-0000-0000000000%1")
      .arg(QString::fromLatin1(Codigo).rightJustified(2, QLatin1Char('0')));
}

class NuevoRubro : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    AbrirBaseGlobal();
    CapturarLog();
    EstablecerSeparadoresRegionales({QLatin1Char(','), QLatin1Char('.'), QLatin1Char('/'), QLatin1Char(':')});
    InstalarGanchoMensaje([this](const TSolicitudMensaje& m) {
      mensajes.push_back(m);
      return TBoton::Ok;
    });
    const QString tabla = QStringLiteral("Productos");
    QString error;
    ASSERT_TRUE(EjecutarQuery(
        tabla, Modelo::SentenciaCrearTablaDesdeModelo(tabla, QString::fromUtf8(DocumentoModelo(tabla))), error))
        << error.toStdString();
    for (const TRubro& r : kRubros)
      Ejecutar(QStringLiteral("INSERT INTO Productos (id, scodproducto, snombre, stipoproducto, bactivo, deletedon) "
                              "VALUES (%1, %2, %3, %4, %5, %6)")
                   .arg(QuotedStr(IdDe(r.codigo)), QuotedStr(QString::fromLatin1(r.codigo)),
                        QuotedStr(QString::fromLatin1(r.nombre)), QuotedStr(QString::fromLatin1(r.tipo)),
                        QuotedStr(QString::fromLatin1(r.activo)),
                        r.borrado ? QStringLiteral("'2026-01-01T00:00:00.000Z'") : QStringLiteral("NULL")));
  }
  void TearDown() override {
    InstalarGanchoMensaje({});
    RestablecerSeparadoresRegionales();
    for (const auto& canal : m_canal) {
      if (!canal) continue;
      for (const QString& t : canal->Textos())
        for (const char* secreto : {"clave", "token", "password", "secret"})
          EXPECT_FALSE(t.contains(QLatin1String(secreto), Qt::CaseInsensitive)) << t.toStdString();
    }
    EntornoDatos::TearDown();
  }

  // The window as the opener gets it from its factory, shown and exposed.
  std::unique_ptr<TfrmNuevoRubro> Abrir(const QString& Preseleccion = {}) {
    InstalarVentanaNuevoRubro();
    auto v =
        std::unique_ptr<TfrmNuevoRubro>(qobject_cast<TfrmNuevoRubro*>(CrearVentana(QStringLiteral("TfrmNuevoRubro"))));
    InstalarFabricaVentana(QStringLiteral("TfrmNuevoRubro"), {});
    EXPECT_TRUE(v);
    if (!v) return v;
    v->IdProductoPreseleccionado = Preseleccion;
    v->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(v.get()));
    v->activateWindow();
    QCoreApplication::processEvents();
    return v;
  }
  static QString NombreActual(TfrmNuevoRubro& v) {
    return v.Productos.FieldByName(QStringLiteral("sNombre")).AsString();
  }
  static QPushButton* Boton(TfrmNuevoRubro& v, const char* Nombre) {
    return v.findChild<QPushButton*>(QLatin1String(Nombre));
  }

  std::vector<TSolicitudMensaje> mensajes;
};

TEST_F(NuevoRubro, ListaLosRubrosActivosPorCodigoNumericoYSeParaEnElPreseleccionado) {
  auto v = Abrir();
  ASSERT_TRUE(v);
  EXPECT_EQ(v->windowTitle(), QStringLiteral("Rubros"));
  QStringList codigos;
  for (int f = 0; f < v->Productos.RecordCount(); ++f)
    codigos << v->Productos.ValorEnFila(f, v->Productos.IndiceCampo(QStringLiteral("sCodProducto"))).toString();
  EXPECT_EQ(codigos, (QStringList{"1", "2", "3", "10", "20"}));
  EXPECT_EQ(v->ProductosGrid->FilasMostradas(), 5);
  EXPECT_EQ(v->IdProductoElegido(), IdDe("1"));
  // The box opens with zero in the company's mask, selected, and holds the focus.
  EXPECT_EQ(v->edtNumber->text(), QStringLiteral("0,00"));
  EXPECT_EQ(v->edtNumber->selectedText(), QStringLiteral("0,00"));
  EXPECT_TRUE(v->edtNumber->hasFocus());
  EXPECT_FALSE(v->Footer->Eliminar->isVisible());
  EXPECT_EQ(v->actGrabar->text(), QStringLiteral("OK"));
  EXPECT_EQ(v->actCancelar->text(), QStringLiteral("Cancelar"));

  struct Caso {
    const char* preseleccion;
    const char* elegido;
  };
  for (const Caso& c : {Caso{"10", "10"}, Caso{"20", "20"}, Caso{"5", "1"}, Caso{"99", "1"}}) {
    SCOPED_TRACE(c.preseleccion);
    auto w = Abrir(IdDe(c.preseleccion));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->IdProductoElegido(), IdDe(c.elegido));
    // The grid shows the same row the table stands on.
    const QModelIndexList filas = w->ProductosGrid->selectionModel()->selectedRows();
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(w->ProductosGrid->FilaDatos(filas.first().row()), w->Productos.RecNo());
  }
}

TEST_F(NuevoRubro, UnaLetraRecorreLosRubrosQueEmpiezanConEllaYVuelveAlPrimero) {
  auto v = Abrir();
  ASSERT_TRUE(v);
  QStringList visitados;
  for (int i = 0; i < 6; ++i) {
    QTest::keyClick(v->edtNumber, Qt::Key_A, i % 2 ? Qt::NoModifier : Qt::ShiftModifier);
    visitados << NombreActual(*v);
  }
  EXPECT_EQ(visitados, (QStringList{"ALMACEN", "ACEITES", "ARTICULOS DE LIMPIEZA", "almidon", "ALMACEN", "ACEITES"}));
  QTest::keyClick(v->edtNumber, Qt::Key_B);
  EXPECT_EQ(NombreActual(*v), QStringLiteral("BEBIDAS"));
  // Another letter after B starts from the first row again; a letter no product starts with
  // moves nothing. Letters never reach the amount.
  QTest::keyClick(v->edtNumber, Qt::Key_A);
  EXPECT_EQ(NombreActual(*v), QStringLiteral("ALMACEN"));
  QTest::keyClick(v->edtNumber, Qt::Key_Z);
  EXPECT_EQ(NombreActual(*v), QStringLiteral("ALMACEN"));
  EXPECT_EQ(v->edtNumber->text(), QStringLiteral("0,00"));

  // Up and Down walk the list without leaving it and without touching the amount.
  QTest::keyClick(v->edtNumber, Qt::Key_Up);
  EXPECT_EQ(v->Productos.RecNo(), 0);
  for (int i = 0; i < 7; ++i) QTest::keyClick(v->edtNumber, Qt::Key_Down);
  EXPECT_EQ(v->Productos.RecNo(), 4);
  QTest::keyClick(v->edtNumber, Qt::Key_Up);
  EXPECT_EQ(NombreActual(*v), QStringLiteral("BEBIDAS"));
  EXPECT_EQ(v->edtNumber->text(), QStringLiteral("0,00"));
  // Moved off the product the letter reached, the letter starts from the first row again.
  QTest::keyClick(v->edtNumber, Qt::Key_A);
  QTest::keyClick(v->edtNumber, Qt::Key_A);
  EXPECT_EQ(NombreActual(*v), QStringLiteral("ACEITES"));
  QTest::keyClick(v->edtNumber, Qt::Key_Down);
  QTest::keyClick(v->edtNumber, Qt::Key_A);
  EXPECT_EQ(NombreActual(*v), QStringLiteral("ALMACEN"));
}

TEST(FilaPorLetra, DosProductosDeUnMismoNombreSeAlcanzanAmbos) {
  const QStringList nombres{"ARROZ", "ARROZ", "BANANA", "ACEITE"};
  QString memoria;
  QList<int> filas;
  int fila = 2;
  for (int i = 0; i < 5; ++i) filas << (fila = FilaPorLetra(nombres, fila, QLatin1Char('a'), memoria));
  EXPECT_EQ(filas, (QList<int>{0, 1, 3, 0, 1}));
  EXPECT_EQ(FilaPorLetra(nombres, fila, QLatin1Char('x'), memoria), -1);
  EXPECT_TRUE(memoria.isEmpty());
  for (QChar c : {QChar(u'1'), QChar(u','), QChar(0x00D1), QChar(u'-')}) EXPECT_FALSE(EsLetraRubro(c));
}

TEST_F(NuevoRubro, ElCampoDelMontoSigueLaReglaDelImporte) {
  auto v = Abrir();
  ASSERT_TRUE(v);
  struct Caso {
    const char* teclas;
    const char* texto;
  };
  const Caso casos[] = {
      {",", "0"},    {",,", "0,"}, {",,,", "0,"},  {".5", "05"}, {"1.2.3", "1,23"},
      {"--5", "-5"}, {"5-", "5-"}, {"12x#", "12"}, {"7a", "7"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.teclas);
    // Typed over the selected "0,00", as the window opens.
    v->edtNumber->setText(QStringLiteral("0,00"));
    v->edtNumber->selectAll();
    QTest::keyClicks(v->edtNumber, QString::fromLatin1(c.teclas));
    EXPECT_EQ(v->edtNumber->text(), QString::fromLatin1(c.texto));
  }
  EXPECT_TRUE(v->isVisible());
}

TEST_F(NuevoRubro, CeroSeRechazaYUnMontoNegativoSeAcepta) {
  struct Caso {
    const char* texto;
    bool aceptado;
  };
  for (const Caso& c : {Caso{"0,00", false}, Caso{"", false}, Caso{"-", false}, Caso{"abc", false}, Caso{"-50", true},
                        Caso{"1.500,50", true}}) {
    SCOPED_TRACE(c.texto);
    mensajes.clear();
    auto v = Abrir(IdDe("3"));
    ASSERT_TRUE(v);
    v->edtNumber->setText(QString::fromLatin1(c.texto));
    QTest::keyClick(v->edtNumber, Qt::Key_Return);
    if (c.aceptado) {
      EXPECT_TRUE(mensajes.empty());
      EXPECT_EQ(v->result(), mrOk);
      EXPECT_FALSE(v->isVisible());
      // What the opener reads back.
      EXPECT_EQ(v->IdProductoElegido(), IdDe("3"));
      EXPECT_EQ(v->edtNumber->text(), QString::fromLatin1(c.texto));
    } else {
      ASSERT_EQ(mensajes.size(), 1u);
      EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Error"));
      EXPECT_EQ(mensajes[0].Texto, QStringLiteral("El total no puede ser cero."));
      EXPECT_EQ(mensajes[0].Tipo, TTipoMensaje::Error);
      EXPECT_TRUE(v->isVisible());
    }
  }
  // Enter in the list accepts as well; Cancel closes with 2.
  auto v = Abrir();
  ASSERT_TRUE(v);
  v->edtNumber->setText(QStringLiteral("10"));
  QTest::keyClick(v->ProductosGrid, Qt::Key_Return);
  EXPECT_EQ(v->result(), mrOk);
  auto w = Abrir();
  ASSERT_TRUE(w);
  w->actCancelar->trigger();
  EXPECT_EQ(w->result(), mrCancel);
  EXPECT_FALSE(w->isVisible());
}

TEST_F(NuevoRubro, ElTecladoEscribeSoloEnElMontoYUnClicEnLaListaDevuelveElFoco) {
  QLineEdit otra;  // another window that had the focus before
  otra.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&otra));
  auto v = Abrir();
  ASSERT_TRUE(v);
  for (const char* n : {"SpeedButton1", "SpeedButton10", "SpeedButton10", "SpeedButton5", "SpeedButton12",
                        "SpeedButton11", "SpeedButton9"}) {
    QPushButton* b = Boton(*v, n);
    ASSERT_NE(b, nullptr) << n;
    EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
    QTest::mouseClick(b, Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  // "1" over the selection, "." as the separator, the second one refused, "<-" deletes the 5.
  EXPECT_EQ(v->edtNumber->text(), QStringLiteral("1,09"));
  EXPECT_TRUE(otra.text().isEmpty());
  QStringList captions;
  for (QPushButton* b : v->SpeedButtons) captions << b->text();
  EXPECT_EQ(captions, (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "0", "<-"}));

  // A click on a row chooses it and gives the focus back to the amount with its caret.
  v->edtNumber->setCursorPosition(2);
  const QRect celda =
      v->ProductosGrid->visualRect(v->ProductosGrid->model()->index(v->ProductosGrid->FilaGrilla(3), 1));
  QTest::mouseClick(v->ProductosGrid->viewport(), Qt::LeftButton, Qt::NoModifier, celda.center());
  QCoreApplication::processEvents();
  EXPECT_EQ(v->IdProductoElegido(), IdDe("10"));
  EXPECT_TRUE(v->edtNumber->hasFocus());
  EXPECT_EQ(v->edtNumber->cursorPosition(), 2);
}

TEST_F(NuevoRubro, LosMontosRapidosSalenDeLosBilletesYSeSuman) {
  struct Caso {
    const char* billetes;
    QStringList captions;
  };
  const Caso casos[] = {
      {"", {"100", "200", "500", "1000"}},
      {"[50, 100, 200, 500]", {"50", "100", "200", "500"}},
      {"[2000, 5000]", {"2000", "5000", "500", "1000"}},
      {"[49.6, 10000, 20000, 50000, 100000]", {"50", "10000", "20000", "50000"}},
      {"no es una lista", {"100", "200", "500", "1000"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.billetes);
    ::Billetes = QString::fromLatin1(c.billetes);
    TfrmNuevoRubro v;
    QStringList captions;
    for (QPushButton* b : v.btnMonto) captions << b->text();
    EXPECT_EQ(captions, c.captions);
  }
  ::Billetes.clear();
  auto v = Abrir();
  ASSERT_TRUE(v);
  QTest::mouseClick(Boton(*v, "btnMonto1"), Qt::LeftButton);
  QTest::mouseClick(Boton(*v, "btnMonto1"), Qt::LeftButton);
  EXPECT_EQ(v->edtNumber->text(), QStringLiteral("200,00"));
  EXPECT_EQ(v->edtNumber->selectedText(), QStringLiteral("200,00"));
  // Thousands in the box are read as such.
  v->edtNumber->setText(QStringLiteral("1.000,50"));
  QTest::mouseClick(Boton(*v, "btnMonto4"), Qt::LeftButton);
  EXPECT_EQ(v->edtNumber->text(), QStringLiteral("2000,50"));
  // A typed or keypad digit over the selected quick amount starts afresh.
  QTest::keyClicks(v->edtNumber, QStringLiteral("7"));
  EXPECT_EQ(v->edtNumber->text(), QStringLiteral("7"));
  QTest::mouseClick(Boton(*v, "btnMonto2"), Qt::LeftButton);
  QTest::mouseClick(Boton(*v, "SpeedButton3"), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(v->edtNumber->text(), QStringLiteral("3"));
}

TEST_F(NuevoRubro, SinTablaDeProductosAvisaYQuedaVacia) {
  Ejecutar(QStringLiteral("DROP TABLE Productos"));
  auto v = Abrir(IdDe("1"));
  ASSERT_TRUE(v);
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Error"));
  EXPECT_TRUE(mensajes[0].Texto.startsWith(QStringLiteral("Error leyendo los rubros: \n")))
      << mensajes[0].Texto.toStdString();
  EXPECT_EQ(v->ProductosGrid->FilasMostradas(), 0);
  EXPECT_EQ(v->IdProductoElegido(), QString());
  // The keys that walk the list find nothing to walk.
  for (Qt::Key k : {Qt::Key_A, Qt::Key_Down, Qt::Key_Up}) QTest::keyClick(v->edtNumber, k);
  EXPECT_EQ(v->edtNumber->text(), QStringLiteral("0,00"));
}

}  // namespace
