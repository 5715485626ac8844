// The header's web-app buttons on the real main window over the demo account: a click starts the
// companion browser (a script of a temporary folder that records how it was started) with the
// button's address, in the strip of the primary monitor below the header, and the button keeps the
// browser's process id.
#include "tests/support/espera_prueba.h"
#include "tests/support/main_demo_prueba.h"
#include "tests/support/textos_gtest.h"

#include "data/globales_utilidades.h"
#include "kit/MostrovaHeader.h"
#include "kit/MostrovaTheme.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

class WebAppsMain : public EntornoMainDemo {
protected:
  void SetUp() override {
    ASSERT_TRUE(carpeta.isValid());
    // The browser records its process id, its arguments and the page it was given to open.
    QFile f(carpeta.filePath(QStringLiteral("mostrova-navegador")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\nprintf '%s|%s|%s\\n' \"$$\" \"$*\" \"$MOSTROVA_NAVEGADOR_URL\" >> '" +
            QFile::encodeName(Registro()) + "'\n");
    f.close();
    ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    EstablecerCarpetaNavegador(carpeta.path());
    EntornoMainDemo::SetUp();
  }
  void TearDown() override {
    EntornoMainDemo::TearDown();
    EstablecerCarpetaNavegador({});
  }
  QString Registro() const { return carpeta.filePath(QStringLiteral("registro")); }
  QStringList Registrado(int Lineas) {
    return EsperarLineasArchivo(Registro(), Lineas);
  }

  QTemporaryDir carpeta;
};

TEST_F(WebAppsMain, ElClicAbreLaDireccionDebajoDelEncabezado) {
  TMostrovaHeader* h = ventana->MostrovaLiteHeaderMain;
  ASSERT_NE(h, nullptr);
  ASSERT_FALSE(h->btnWebApps2->isHidden());
  EXPECT_EQ(Tag(h->btnWebApps2), 0);
  QScreen* principal = QGuiApplication::primaryScreen();
  ASSERT_NE(principal, nullptr);
  const QRect pantalla = principal->geometry();
  const int reserva = h->height() + 40;

  QTest::mouseClick(h->btnWebApps2, Qt::LeftButton);
  const QStringList registro = Registrado(1);
  ASSERT_EQ(registro.size(), 1) << Textos().toStdString();
  const QStringList partes = registro[0].split(QLatin1Char('|'));
  ASSERT_EQ(partes.size(), 3) << registro[0].toStdString();
  // The demo's second app, whose address has no scheme, as its button holds it.
  EXPECT_EQ(partes[2], h->btnWebApps2->toolTip());
  EXPECT_TRUE(partes[2].endsWith(QStringLiteral("127.0.0.1/reportes"))) << partes[2].toStdString();
  EXPECT_EQ(partes[1], QStringLiteral("--width=%1 --height=%2 --x=0 --y=%3")
                           .arg(pantalla.width())
                           .arg(pantalla.height() - reserva)
                           .arg(reserva));
  EXPECT_EQ(QString::number(Tag(h->btnWebApps2)), partes[0]);
  EXPECT_EQ(Tag(h->btnWebApps1), 0);
  EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();
}

}  // namespace
