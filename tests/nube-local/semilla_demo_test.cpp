// The demo seed stores each row once: a seed function that meets a row already stored raises
// instead of rewriting what another one seeded.

#include "platform/excepcion.h"
#include "tools/nube-local/basenube.h"
#include "tools/nube-local/modelo.h"
#include "tools/nube-local/semillas.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(SemillaDemo, UnaFilaYaSembradaNoSeVuelveAEscribir) {
  QTemporaryDir dir;
  TBaseNube bd(dir.filePath(QStringLiteral("nube-local.db")));
  std::vector<std::pair<QString, QByteArray>> documentos;
  for (const TTablaModelo& t : TablasDelModelo()) documentos.emplace_back(t.IdTabla, DocumentoModelo(t.IdTabla));
  bd.CrearEsquema(documentos);
  CargarSemilla(bd, QStringLiteral("demo"));
  bd.Ejecutar(QStringLiteral("UPDATE \"Empresas\" SET srazonsocial = 'CAMBIADA'"));
  try {
    CargarSemilla(bd, QStringLiteral("demo"));
    ADD_FAILURE() << "a second seeding rewrote the stored rows";
  } catch (const Excepcion& e) {
    EXPECT_TRUE(e.Mensaje().contains(QStringLiteral("vuelve a escribir"))) << e.Mensaje().toStdString();
  }
  const auto filas = bd.Consultar(QStringLiteral("SELECT srazonsocial FROM \"Empresas\""));
  ASSERT_EQ(filas.size(), 1u);
  EXPECT_EQ(filas[0][0].toString(), QStringLiteral("CAMBIADA"));
}
